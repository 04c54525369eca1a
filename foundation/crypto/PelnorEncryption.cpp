/*
 * Seals text into one self-contained base64 string and opens it again. Encrypt derives a key from
 * the pass phrase and a new salt, then puts salt and IV in front of the ciphertext; Decrypt cuts
 * those two off the front and derives the same key from the salt it finds. Both directions must
 * therefore agree on field order and lengths. Nothing is kept between calls, so each one reads the
 * pass phrase and derives its key anew.
 */
#include "foundation/crypto/PelnorEncryption.h"

#include <exception>

#include "foundation/extensions/Utf8Text.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Secrets.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptographicException.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/SecureRandom.h"

namespace Kernix::Tools::Encryption {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;

namespace {

// 256 / 8 = 32. Key, salt and IV all have this length and Decrypt cuts at multiples of it, so
// another Keysize would make stored values unreadable.
constexpr size_t KeyBytes = PelnorEncryption::Keysize / 8;

// Logs the failure under way and raises it again; the message never holds the pass phrase.
template <class F>
auto Guarded(F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        KernixLog::LogError(e);
        // A bare throw keeps the exception's own type, so callers can still catch
        // CryptographicException.
        throw;
    }
}

}  // namespace

std::vector<uint8_t> PelnorEncryption::Generate256BitsOfRandomEntropy() {
    return Platform::SecureRandom::GetBytes(KeyBytes);
}

std::vector<uint8_t> PelnorEncryption::DeriveKey(std::span<const uint8_t> salt) {
    const std::string passPhrase = Platform::Secrets::Get(SettingsAsset, PassPhraseField);
    // An empty pass phrase would leave every stored value readable by anyone.
    if (passPhrase.empty()) {
        throw Platform::InvalidOperationException(
            "The encryption pass phrase is not configured (" +
            Platform::Secrets::VariableName(SettingsAsset, PassPhraseField) + ").");
    }
    return Platform::Pbkdf2::DeriveHmacSha1(passPhrase, salt, DerivationIterations, KeyBytes);
}

std::string PelnorEncryption::Encrypt(std::string_view plainText) {
    return Guarded([&] {
        const auto salt = Generate256BitsOfRandomEntropy();
        const auto iv = Generate256BitsOfRandomEntropy();
        const Platform::Rijndael256 cipher(DeriveKey(salt));
        const auto* bytes = reinterpret_cast<const uint8_t*>(plainText.data());
        const auto sealed = cipher.EncryptCbc(iv, std::span<const uint8_t>(bytes, plainText.size()));

        std::vector<uint8_t> all;
        // "hello" is 5 bytes, padded to one 32-byte block, so 32 + 32 + 32 = 96 bytes are joined
        // here and come out as 128 base64 characters.
        all.reserve(salt.size() + iv.size() + sealed.size());
        all.insert(all.end(), salt.begin(), salt.end());
        all.insert(all.end(), iv.begin(), iv.end());
        all.insert(all.end(), sealed.begin(), sealed.end());
        return Platform::Base64::Encode(all);
    });
}

std::string PelnorEncryption::Encrypt(const char* plainText) {
    // Tested before a string_view is built, because building one from null is undefined; throwing
    // inside Guarded gets the failure logged.
    if (!plainText)
        return Guarded([]() -> std::string { throw Platform::ArgumentNullException("plainText"); });
    return Encrypt(std::string_view(plainText));
}

std::string PelnorEncryption::Decrypt(std::string_view cipherText) {
    return Guarded([&] {
        const auto all = Platform::Base64::Decode(cipherText);
        // Must come before the subspan calls, which are undefined past the end. With 63 bytes this
        // throws; exactly 64 pass and leave DecryptCbc an empty ciphertext.
        if (all.size() < 2 * KeyBytes) {
            throw Platform::CryptographicException(
                "The encrypted text is too short: " + std::to_string(all.size()) +
                " bytes, at least 64 expected.");
        }
        const std::span<const uint8_t> bytes(all);
        const auto salt = bytes.subspan(0, KeyBytes);
        const auto iv = bytes.subspan(KeyBytes, KeyBytes);
        const Platform::Rijndael256 cipher(DeriveKey(salt));
        const auto opened = cipher.DecryptCbc(iv, bytes.subspan(2 * KeyBytes));
        return Pelnor::Tools::Extensions::ReplaceInvalidUtf8(
            std::string_view(reinterpret_cast<const char*>(opened.data()), opened.size()));
    });
}

std::string PelnorEncryption::Decrypt(const char* cipherText) {
    if (!cipherText)
        return Guarded([]() -> std::string { throw Platform::ArgumentNullException("cipherText"); });
    return Decrypt(std::string_view(cipherText));
}

}  // namespace Kernix::Tools::Encryption
