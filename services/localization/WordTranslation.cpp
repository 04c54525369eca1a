/*
 * Fills a map of language code to text from a JSON object and looks texts up in it, with English
 * as the fallback; writing back to JSON is refused.
 */
#include "services/localization/WordTranslation.h"

#include "platform/core/Exceptions.h"

namespace Pelnor::Services::DevTools::Language {

using Libs::JSON::JSONNode;

WordTranslation::WordTranslation(const JSONObjectPtr& json) {
    Init(json);
}

void WordTranslation::Init(const JSONObjectPtr& json) {
    // Emptied before the check, so a null-like json leaves no entries from an earlier Init.
    translations = {};
    if (JSONNode::IsNullLike(json.get())) return;
    for (auto [code, text] : *json) translations[code] = JSONNode::ToText(text);
}

std::string WordTranslation::TryGetTranslation(const std::string& code) const {
    std::string text;
    // The requested code wins and "en" is tried second; when both fail, the exception names the
    // requested code.
    if (translations.TryGetValue(code, text) || translations.TryGetValue("en", text)) return text;
    throw Platform::KeyNotFoundException("The given key '" + code + "' was not present in the dictionary.");
}

std::string WordTranslation::ToString() const {
    std::string out;
    for (const auto& [code, text] : translations) out += "{" + code + ", " + text + "} ";
    return out;
}

WordTranslation::JSONObjectPtr WordTranslation::ToJSON() const {
    throw Platform::NotImplementedException();
}

std::string WordTranslation::GetPageIndex(const std::string&) {
    throw Platform::NotImplementedException();
}

}  // namespace Pelnor::Services::DevTools::Language
