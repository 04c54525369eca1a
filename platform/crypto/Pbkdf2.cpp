/*
 * Derives key bytes with OpenSSL's PBKDF2 over HMAC-SHA1, after checking that the arguments fit
 * the library's int parameters. The text overload forwards its bytes unchanged, so equal bytes
 * give equal keys through either one.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/crypto/CryptographicException.h"

namespace Platform::Pbkdf2 {

std::vector<uint8_t> DeriveHmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length) {
    if (iterations < 1 || iterations > INT_MAX) throw ArgumentOutOfRangeException("iterations");
    // Larger sizes would not survive the casts to int below.
    if (length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX)
        throw ArgumentOutOfRangeException("length");
    std::vector<uint8_t> key(length);
    // An empty request is answered without calling the library, though the arguments have already
    // been checked.
    if (length == 0) return key;
    // OpenSSL reads a null password pointer as "no password"; give it a valid one when empty.
    static const uint8_t empty = 0;
    // Only the pointer is replaced: the size passed stays zero, so the placeholder byte does not
    // enter the key.
    const char* pass = reinterpret_cast<const char*>(password.empty() ? &empty : password.data());
    const uint8_t* saltData = salt.empty() ? &empty : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          static_cast<int>(iterations), EVP_sha1(), static_cast<int>(length),
                          key.data()) != 1)
        throw CryptographicException(WithLibraryError("Key derivation failed"));
    return key;
}

std::vector<uint8_t> DeriveHmacSha1(std::string_view password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length) {
    return DeriveHmacSha1(std::span(reinterpret_cast<const uint8_t*>(password.data()), password.size()), salt,
                          iterations, length);
}

}  // namespace Platform::Pbkdf2
