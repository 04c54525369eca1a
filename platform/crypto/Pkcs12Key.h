// The private key opened from PKCS#12 bytes (a ".p12" / ".pfx" file) and
// its password; signs with RSASSA-PKCS1-v1_5 over SHA-256 (the "RS256" of signed web tokens).
// Move-only; a loaded key may sign from several threads at once.
//
//   auto key = Platform::Pkcs12Key::Load(fileBytes, password);   // CryptographicException on failure
//   std::vector<uint8_t> signature = key.SignSha256(bytes);
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace Platform {

class Pkcs12Key {
public:
    // Raises CryptographicException when the bytes are not PKCS#12, the password is wrong, or the
    // file holds no RSA private key. Files protected with the older algorithms are read too.
    static Pkcs12Key Load(std::span<const uint8_t> bytes, std::string_view password);

    Pkcs12Key(Pkcs12Key&& other) noexcept;
    Pkcs12Key& operator=(Pkcs12Key&& other) noexcept;
    Pkcs12Key(const Pkcs12Key&) = delete;
    Pkcs12Key& operator=(const Pkcs12Key&) = delete;
    ~Pkcs12Key();

    // RSASSA-PKCS1-v1_5 signature of SHA-256(data); as long as the key's modulus.
    std::vector<uint8_t> SignSha256(std::span<const uint8_t> data) const;
    std::vector<uint8_t> SignSha256(std::string_view text) const;
    // Whether `signature` is this key's signature of `data`.
    bool VerifySha256(std::span<const uint8_t> data, std::span<const uint8_t> signature) const;

private:
    explicit Pkcs12Key(EVP_PKEY* key) : key(key) {}
    EVP_PKEY* key = nullptr;
};

}  // namespace Platform
