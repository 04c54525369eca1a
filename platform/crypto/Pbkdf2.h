// PBKDF2 (RFC 2898) with HMAC-SHA1 as the pseudo-random function. Any thread.
//
//   auto key = Platform::Pbkdf2::DeriveHmacSha1(passPhraseBytes, salt, 1000, 32);
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Pbkdf2 {

// `length` bytes derived from `password` and `salt` over `iterations` rounds (at least 1;
// raises ArgumentOutOfRangeException otherwise).
std::vector<uint8_t> DeriveHmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length);
// The same over the bytes of a text (UTF-8 stays as it is).
std::vector<uint8_t> DeriveHmacSha1(std::string_view password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length);

}  // namespace Platform::Pbkdf2
