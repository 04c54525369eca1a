// Upper and lower case of UTF-8 text under a culture's rules: Latin (with its extended letters),
// Greek and Cyrillic letters change; Turkish and Azerbaijani cultures pair i with İ and ı with I.
// Characters outside these scripts, and bytes that are no UTF-8, are kept as they are. Keys and
// tags are never cased here: they use the platform's ASCII helpers. Any thread.
//
//   TextCase::ToUpper("istanbul", Platform::Culture::Current());   // "İSTANBUL" in "tr-TR"
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Culture.h"

namespace Pelnor::Services::DevTools::Language::TextCase {

std::string ToUpper(std::string_view text, const Platform::Culture& culture = Platform::Culture::Current());
std::string ToLower(std::string_view text, const Platform::Culture& culture = Platform::Culture::Current());

}  // namespace Pelnor::Services::DevTools::Language::TextCase
