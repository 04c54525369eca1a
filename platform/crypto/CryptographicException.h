// The error every crypto helper raises: a bad key, a wrong password, a damaged or badly padded
// ciphertext, a failure of the underlying library. Messages never carry key material.
#pragma once
#include <string>

#include "platform/core/Exceptions.h"

namespace Platform {

class CryptographicException : public SystemException {
public:
    explicit CryptographicException(
        const std::string& message = "Error occurred during a cryptographic operation.")
        : SystemException(message) {}
    const char* TypeName() const override { return "System.Security.Cryptography.CryptographicException"; }
};

// Appends the library's pending error text to `message` (and clears the library's error queue).
std::string WithLibraryError(const std::string& message);

}  // namespace Platform
