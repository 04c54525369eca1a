#include "foundation/extensions/TemplateString.h"

#include "engine/log/Debug.h"

namespace Kernix::Tools::Class {

std::string TemplateString::replace(const std::string& input, const Replacements& replacement,
                                    const TemplatePredicate& templatePredica) {
    std::string text = input;
    for (const auto& [key, value] : replacement) {
        std::string pattern = templatePredica ? templatePredica(key) : "{{" + key + "}}";
        Engine::Debug::Log("replacement string " + pattern);
        if (pattern.empty()) continue;
        const std::string with = value.value_or("");
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at; (at = text.find(pattern, from)) != std::string::npos; from = at + pattern.size()) {
            out.append(text, from, at - from);
            out += with;
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace Kernix::Tools::Class
