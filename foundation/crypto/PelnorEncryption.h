// Text encryption under the installation's pass phrase: every Encrypt draws a fresh salt and
// initialisation vector, so one text never encrypts to the same output twice. The output is the
// base64 of salt (32 bytes), IV (32 bytes) and the ciphertext: Rijndael with a 256-bit block and a
// 256-bit key derived by PBKDF2-HMAC-SHA1 (1000 iterations), CBC, PKCS#7. Stored values depend on
// that layout; it must not change.
//
// The pass phrase is the secret setting PelnorEncryption.passPhrase (environment variable
// KERNIX_PELNOR_ENCRYPTION_PASS_PHRASE or the secrets file; see Platform::Secrets). It is never
// logged and must stay the same for as long as stored values are to be read.
//
// Failures (no pass phrase, text that is not base64, too short, bad padding, a wrong pass phrase)
// are logged through KernixLog.LogError and raised again. Any thread; no shared state.
//
//   std::string sealed = PelnorEncryption::Encrypt("hello");
//   std::string opened = PelnorEncryption::Decrypt(sealed);
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kernix::Tools::Encryption {

class PelnorEncryption {
public:
    static constexpr int32_t Keysize = 256;  // bits; the salt and the IV are as long
    static constexpr int32_t DerivationIterations = 1000;

    // Where the pass phrase setting lives (Platform::Secrets asset and field).
    static constexpr const char* SettingsAsset = "PelnorEncryption";
    static constexpr const char* PassPhraseField = "passPhrase";

    static std::string Encrypt(std::string_view plainText);
    // A null text is an ArgumentNullException (logged and raised like any other failure).
    static std::string Encrypt(const char* plainText);
    // Invalid UTF-8 in the decrypted bytes reads as U+FFFD, as the platform decodes text.
    static std::string Decrypt(std::string_view cipherText);
    static std::string Decrypt(const char* cipherText);

    // 32 bytes from the secure random source.
    static std::vector<uint8_t> Generate256BitsOfRandomEntropy();

private:
    static std::vector<uint8_t> DeriveKey(std::span<const uint8_t> salt);
};

}  // namespace Kernix::Tools::Encryption
