// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds), which standard
// AES (a 128-bit block) is not; with CBC chaining and PKCS#7 padding to the 32-byte block.
// An instance holds only its expanded key; it may be used from several threads at once.
//
//   Platform::Rijndael256 cipher(key);                      // 32 bytes
//   auto sealed = cipher.EncryptCbc(iv, plain);             // iv: 32 bytes
//   auto opened = cipher.DecryptCbc(iv, sealed);            // CryptographicException on bad padding
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class Rijndael256 {
public:
    static constexpr size_t BlockSize = 32;
    static constexpr size_t KeySize = 32;
    static constexpr int Rounds = 14;

    // Raises CryptographicException unless the key has 32 bytes.
    explicit Rijndael256(std::span<const uint8_t> key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = default;
    Rijndael256& operator=(const Rijndael256&) = default;

    void EncryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;
    void DecryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;

    // CBC over the PKCS#7-padded text: a full block of padding is added when the length is already
    // a multiple of 32, so the result is always 32 to 32 * n bytes.
    std::vector<uint8_t> EncryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> plain) const;
    // Raises CryptographicException for an IV that is not 32 bytes, a ciphertext that is empty or
    // not a multiple of 32 bytes, or padding that does not check out (a wrong key, usually).
    std::vector<uint8_t> DecryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> cipher) const;

private:
    static constexpr size_t Words = 8 * (Rounds + 1);
    std::array<uint32_t, Words> encryptKey{};  // round keys, one word per state column
};

}  // namespace Platform
