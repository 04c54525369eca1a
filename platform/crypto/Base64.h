// Base64 with the standard alphabet and "=" padding, on one line. Any thread.
//
//   std::string text = Platform::Base64::Encode(bytes);
//   std::vector<uint8_t> back = Platform::Base64::Decode(text);   // FormatException when not base64
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Base64 {

std::string Encode(std::span<const uint8_t> data);
std::string Encode(std::string_view text);  // over the text's bytes
// Blanks, tabs and line breaks are skipped; anything else outside the alphabet, a length that is
// not a multiple of four, or padding anywhere but at the end raises FormatException.
std::vector<uint8_t> Decode(std::string_view text);

}  // namespace Platform::Base64
