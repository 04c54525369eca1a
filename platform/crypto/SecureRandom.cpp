/*
 * Fills buffers from OpenSSL's random generator and formats that library's errors for exception
 * messages.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/crypto/CryptographicException.h"

namespace Platform {

// Quotes the oldest queued error of this thread and discards the rest; with an empty queue the
// message comes back unchanged.
std::string WithLibraryError(const std::string& message) {
    unsigned long code = ERR_get_error();
    std::string text = message;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        text += " (";
        text += buffer;
        text += ")";
    }
    ERR_clear_error();
    return text;
}

namespace SecureRandom {

void Fill(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        // RAND_bytes counts in int, so larger buffers are filled in pieces; an empty one skips the
        // loop.
        int chunk = static_cast<int>(std::min<size_t>(out.size() - done, INT_MAX));
        if (RAND_bytes(out.data() + done, chunk) != 1)
            throw CryptographicException(WithLibraryError("The secure random source failed"));
        done += static_cast<size_t>(chunk);
    }
}

std::vector<uint8_t> GetBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    Fill(bytes);
    return bytes;
}

}  // namespace SecureRandom
}  // namespace Platform
