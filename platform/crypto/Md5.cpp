/*
 * Hashes a whole buffer in one OpenSSL call; the text overload passes its bytes on.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include "platform/crypto/CryptographicException.h"

namespace Platform::Md5 {

Digest Hash(std::span<const uint8_t> data) {
    Digest digest{};
    unsigned int size = 0;
    // MD5 can be disabled, as in FIPS setups; throwing keeps the zeroed digest from being returned
    // as a result.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size())
        throw CryptographicException(WithLibraryError("MD5 is not available"));
    return digest;
}

Digest Hash(std::string_view text) {
    return Hash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Platform::Md5
