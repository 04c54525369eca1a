// Fills "{{key}}" placeholders (or patterns a predicate makes from each key) with values.
// Keys and values are taken literally: a value holding "$" or a key holding pattern characters
// changes nothing but its own placeholders.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Dictionary.h"

namespace Kernix::Tools::Class {

using Replacements = Platform::Dictionary<std::string, std::optional<std::string>>;
using TemplatePredicate = std::function<std::string(const std::string& key)>;

class TemplateString {
public:
    static std::string replace(const std::string& input, const Replacements& replacement,
                               const TemplatePredicate& templatePredica = {});
};

}  // namespace Kernix::Tools::Class
