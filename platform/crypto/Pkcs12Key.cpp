/*
 * Opens a PKCS#12 container with OpenSSL and uses its RSA private key to sign and verify. Load
 * decodes the bytes, checks the password against the MAC, then parses, trying once more with the
 * legacy provider if the first parse fails. The resulting object owns one EVP_PKEY, which a move
 * hands over and the destructor frees, so a moved-from object holds null. Signing and verifying
 * build a digest context per call and share only the key.
 */
#include "platform/crypto/Pkcs12Key.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/crypto/CryptographicException.h"

namespace Platform {

namespace {

struct Pkcs12Deleter {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct MdContextDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Files exported by older tools protect their bags with algorithms (RC2, 40-bit) that the
// library keeps in its legacy provider; load it, next to the default one, the first time a file
// needs it.
OSSL_PROVIDER* legacyProvider = nullptr;

// The load is tried once per process; later calls return that first result, success or not, and
// concurrent first callers wait in call_once.
bool LoadLegacyAlgorithms() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The last argument keeps the default provider available as a fallback, which explicitly
        // loading another provider would otherwise switch off.
        legacyProvider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        // Unloaded before the library's own clean-up at exit, which would otherwise drop the
        // module with the provider's memory still held.
        if (legacyProvider) std::atexit([] { OSSL_PROVIDER_unload(legacyProvider); });
    });
    return legacyProvider != nullptr;
}

// On success the caller owns *key, which can still be null when the file has no private key; Load
// checks for that.
bool Parse(PKCS12* p12, const std::string& password, EVP_PKEY** key) {
    X509* certificate = nullptr;
    bool ok = PKCS12_parse(p12, password.c_str(), key, &certificate, nullptr) == 1;
    X509_free(certificate);
    return ok;
}

// A file without a MAC passes here, so a wrong password for it shows up only as a failed Parse.
bool MacMatches(PKCS12* p12, const std::string& password) {
    if (!PKCS12_mac_present(p12)) return true;
    if (PKCS12_verify_mac(p12, password.c_str(), static_cast<int>(password.size())) == 1) return true;
    // An empty password may have been applied as "no password" by the tool that wrote the file.
    return password.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

}  // namespace

Pkcs12Key Pkcs12Key::Load(std::span<const uint8_t> bytes, std::string_view password) {
    if (bytes.empty() || bytes.size() > INT_MAX)
        throw CryptographicException("The PKCS#12 data is empty or too large.");
    const unsigned char* cursor = bytes.data();
    std::unique_ptr<PKCS12, Pkcs12Deleter> p12(d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size())));
    if (!p12) throw CryptographicException(WithLibraryError("The data is not a PKCS#12 file"));
    // Parse hands the password over as a C string, the MAC check with its length: "ab\0cd" would
    // be two characters to one and five to the other.
    if (password.find('\0') != std::string_view::npos)
        throw CryptographicException("The PKCS#12 password must not contain a NUL character.");
    std::string pass(password);
    // The MAC check tells a wrong password from a file that merely needs older algorithms.
    if (!MacMatches(p12.get(), pass)) {
        OPENSSL_cleanse(pass.data(), pass.size());
        ERR_clear_error();
        throw CryptographicException("The PKCS#12 password is incorrect or the file is damaged.");
    }
    EVP_PKEY* key = nullptr;
    bool ok = Parse(p12.get(), pass, &key);
    if (!ok && LoadLegacyAlgorithms()) {
        // Drops the first attempt's errors so that a second failure reports its own cause.
        ERR_clear_error();
        ok = Parse(p12.get(), pass, &key);
    }
    OPENSSL_cleanse(pass.data(), pass.size());
    if (!ok) throw CryptographicException(WithLibraryError("The PKCS#12 file could not be opened"));
    ERR_clear_error();
    // Ownership is taken before the two checks below, so a throw from either still frees the key.
    Pkcs12Key result(key);
    if (!key) throw CryptographicException("The PKCS#12 file holds no private key.");
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        throw CryptographicException("The PKCS#12 key is not an RSA key.");
    return result;
}

Pkcs12Key::Pkcs12Key(Pkcs12Key&& other) noexcept : key(std::exchange(other.key, nullptr)) {}

Pkcs12Key& Pkcs12Key::operator=(Pkcs12Key&& other) noexcept {
    // Without this test a self-move would free the key and then keep the dangling pointer.
    if (this != &other) {
        EVP_PKEY_free(key);
        key = std::exchange(other.key, nullptr);
    }
    return *this;
}

Pkcs12Key::~Pkcs12Key() {
    EVP_PKEY_free(key);
}

std::vector<uint8_t> Pkcs12Key::SignSha256(std::span<const uint8_t> data) const {
    if (!key) throw CryptographicException("The key has been moved from.");
    std::unique_ptr<EVP_MD_CTX, MdContextDeleter> context(EVP_MD_CTX_new());
    size_t size = 0;
    EVP_PKEY_CTX* keyContext = nullptr;
    // The null output buffer makes this EVP_DigestSign only report the size needed, 256 bytes for
    // a 2048-bit key; the second call signs. keyContext belongs to the digest context and must not
    // be freed separately.
    if (!context || EVP_DigestSignInit(context.get(), &keyContext, EVP_sha256(), nullptr, key) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) <= 0 ||
        EVP_DigestSign(context.get(), nullptr, &size, data.data(), data.size()) != 1)
        throw CryptographicException(WithLibraryError("Signing failed"));
    std::vector<uint8_t> signature(size);
    if (EVP_DigestSign(context.get(), signature.data(), &size, data.data(), data.size()) != 1)
        throw CryptographicException(WithLibraryError("Signing failed"));
    signature.resize(size);
    return signature;
}

std::vector<uint8_t> Pkcs12Key::SignSha256(std::string_view text) const {
    return SignSha256(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A moved-from key, a library error and a mismatch all answer false, where SignSha256 would throw.
// Clearing the error queue keeps a failed check from colouring a later message on this thread.
bool Pkcs12Key::VerifySha256(std::span<const uint8_t> data, std::span<const uint8_t> signature) const {
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, MdContextDeleter> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyContext = nullptr;
    bool ok =
        context && EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha256(), nullptr, key) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) > 0 &&
        EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
    ERR_clear_error();
    return ok;
}

}  // namespace Platform
