/*
 * Checks loading an RSA key from PKCS#12 files, and signing and verifying with it, using the
 * openssl command as an independent judge. The fixture makes one key and certificate for the whole
 * suite and exports them in two formats. Signatures are checked both by the command and by the key
 * itself, and bad passwords, damaged input and moved-from keys must raise the cryptographic
 * exception.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/crypto/CryptographicException.h"
#include "platform/crypto/Pkcs12Key.h"

namespace fs = std::filesystem;
using Platform::CryptographicException;
using Platform::Pkcs12Key;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so a wrong path shows up only
// when the bytes are used.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh RSA key and certificate written by the openssl command as PKCS#12 files: one with the
// current algorithms and one with the older ones other tools still write.
class Pkcs12KeyFiles : public testing::Test {
protected:
    // Runs once for the suite, because generating a key is slow. The random number in the folder
    // name keeps runs at the same time apart.
    static void SetUpTestSuite() {
        std::random_device rd;
        dir = new fs::path(fs::temp_directory_path() / ("duel-p12-" + std::to_string(rd())));
        fs::create_directories(*dir);
        std::string d = dir->string();
        // The commands are joined with &&, so one failure makes the whole script fail. Their
        // output is discarded, which leaves the exit status as the only sign.
        std::string script =
            "cd '" + d +
            "' && "
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -subj /CN=duel-test "
            "-days 2 "
            ">/dev/null 2>&1 && openssl pkey -in key.pem -pubout -out pub.pem >/dev/null 2>&1 && "
            "openssl pkcs12 -export -inkey key.pem -in cert.pem -out key.p12 -passout pass:" +
            Password +
            " >/dev/null 2>&1 && "
            "openssl pkcs12 -export -legacy -inkey key.pem -in cert.pem -out legacy.p12 -passout pass:" +
            Password + " >/dev/null 2>&1";
        ready = std::system(script.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        // The error code overload keeps a failed clean-up from throwing.
        std::error_code ec;
        fs::remove_all(*dir, ec);
        delete dir;
    }
    // A fatal failure here keeps the test body from running, so no test reads files that were not
    // made.
    void SetUp() override { ASSERT_TRUE(ready) << "the openssl command could not make the test key"; }

    // Whether the openssl command accepts `signature` of `data` under the exported public key.
    static bool OpensslVerifies(const std::string& data, const std::vector<uint8_t>& signature) {
        // Both streams are temporaries, closed at the end of their statements, so the command
        // started below finds complete files.
        std::ofstream(*dir / "data.bin", std::ios::binary) << data;
        std::ofstream(*dir / "sig.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(signature.data()),
                   static_cast<std::streamsize>(signature.size()));
        std::string d = dir->string();
        std::string cmd = "openssl dgst -sha256 -verify '" + d + "/pub.pem' -signature '" + d +
                          "/sig.bin' '" + d + "/data.bin' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    static inline const std::string Password = "qwertyuiop";
    static inline fs::path* dir = nullptr;
    static inline bool ready = false;
};

}  // namespace

TEST_F(Pkcs12KeyFiles, SignsAndTheSignatureVerifies) {
    for (const char* file : {"key.p12", "legacy.p12"}) {
        auto key = Pkcs12Key::Load(ReadFile(*dir / file), Password);
        std::string token = "eyJ0eXAiOiJKV1QiLCJhbGciOiJSUzI1NiJ9.eyJpc3MiOiJhIn0";
        auto signature = key.SignSha256(token);
        // A signature is as long as the modulus: 2048 bits are 256 bytes.
        EXPECT_EQ(signature.size(), 256u) << file;
        // Deterministic padding: the same text signs to the same bytes.
        EXPECT_EQ(signature, key.SignSha256(token)) << file;
        EXPECT_TRUE(OpensslVerifies(token, signature)) << file;
        std::vector<uint8_t> bytes(token.begin(), token.end());
        EXPECT_TRUE(key.VerifySha256(bytes, signature)) << file;
        // Flips a single bit of the signed text, which must be enough for verification to fail.
        bytes.back() ^= 1;
        EXPECT_FALSE(key.VerifySha256(bytes, signature)) << file;
    }
}

TEST_F(Pkcs12KeyFiles, WrongPasswordAndDamagedBytesFail) {
    auto bytes = ReadFile(*dir / "key.p12");
    EXPECT_THROW(Pkcs12Key::Load(bytes, "wrongpassw"), CryptographicException);
    EXPECT_THROW(Pkcs12Key::Load(ReadFile(*dir / "legacy.p12"), ""), CryptographicException);
    try {
        Pkcs12Key::Load(bytes, "secret-guess");
        FAIL() << "a wrong password opened the file";
    } catch (const CryptographicException& e) {
        // The message may end up in a log, so it must not repeat the password that was tried.
        EXPECT_EQ(std::string(e.what()).find("secret-guess"), std::string::npos);
    }
    // Keeps only the first half of the file. The checks after it pass PEM text and then no bytes
    // at all, which must end in the same exception type.
    EXPECT_THROW(
        Pkcs12Key::Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), Password),
        CryptographicException);
    EXPECT_THROW(Pkcs12Key::Load(ReadFile(*dir / "cert.pem"), Password), CryptographicException);
    EXPECT_THROW(Pkcs12Key::Load({}, Password), CryptographicException);
}

TEST_F(Pkcs12KeyFiles, MovedKeySignsInItsNewPlace) {
    auto key = Pkcs12Key::Load(ReadFile(*dir / "key.p12"), Password);
    Pkcs12Key moved = std::move(key);
    // Verified by the command, so the key is shown to work after the move and not merely to return
    // some bytes.
    EXPECT_TRUE(OpensslVerifies("abc", moved.SignSha256("abc")));
    EXPECT_THROW(key.SignSha256("abc"), CryptographicException);  // NOLINT: use after move is defined here
}
