// The MD5 digest, for content fingerprints and version numbers (not for security). Any thread.
//
//   auto digest = Platform::Md5::Hash(bytes);   // 16 bytes
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Platform::Md5 {

using Digest = std::array<uint8_t, 16>;

Digest Hash(std::span<const uint8_t> data);
Digest Hash(std::string_view text);  // over the text's bytes (UTF-8)

}  // namespace Platform::Md5
