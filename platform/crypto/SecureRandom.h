// Bytes from the operating system's cryptographically secure random source. Any thread.
//
//   auto salt = Platform::SecureRandom::GetBytes(32);
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform::SecureRandom {

// `count` random bytes; raises CryptographicException when the source fails.
std::vector<uint8_t> GetBytes(size_t count);
// Fills `out` with random bytes; raises CryptographicException when the source fails.
void Fill(std::span<uint8_t> out);

}  // namespace Platform::SecureRandom
