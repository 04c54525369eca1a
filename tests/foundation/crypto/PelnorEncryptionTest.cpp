/*
 * Exercises pass-phrase encryption from both ends: text sealed by Encrypt is read back by Decrypt
 * and by a separate decryptor built on OpenSSL and libmcrypt. The sealed form is base64 over a
 * 32-byte salt, a 32-byte IV and whole 32-byte cipher blocks, and the size and tampering tests
 * rely on that layout. The fixture installs the pass phrase and a log filter before each test and
 * removes them afterwards, because both are process-wide. Failure tests check the exception type
 * together with the captured log lines.
 */
#include <gtest/gtest.h>
#include <mcrypt.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Resources.h"
#include "foundation/crypto/PelnorEncryption.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Secrets.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptographicException.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Enc = Kernix::Tools::Encryption::PelnorEncryption;
using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using KLog = Pelnor::Services::UI::ZenthicConsole::KernixLog;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr const char* PassPhrase = "k3y!of-32-characters_for+tests.#";

// The pass phrase set through the secret-settings door, and the Kernix lines switched on so the
// logged failures can be seen.
struct PelnorEncryption : ::testing::Test {
    // The logger is given this member's address, so TearDown has to take it back before the
    // fixture is destroyed.
    ConsoleTagEnablerObject tags;
    LogCapture log;
    void SetUp() override {
        Platform::Secrets::Override(Enc::SettingsAsset, Enc::PassPhraseField, PassPhrase);
        // Without this tag the Kernix lines would be filtered out and the tests that count log
        // lines would find none.
        tags.EnableTag(KLog::LogSource::Kernix, true);
        KLog::SetConsoleTagEnablerObject(&tags);
    }
    void TearDown() override {
        KLog::SetConsoleTagEnablerObject(nullptr);
        // Overrides outlive the fixture object, so they are cleared here to keep the test phrase
        // from reaching later tests.
        Platform::Secrets::ClearOverrides();
    }
    // Take hands over the captured lines and empties the capture, so a search covers only what was
    // logged since the previous Take.
    bool AnyLineMentions(const std::string& text) {
        for (const auto& [message, kind] : log.Take())
            if (message.find(text) != std::string::npos) return true;
        return false;
    }
};

// Decryption by independent code: OpenSSL's PBKDF2 and libmcrypt's Rijndael-256 in CBC, with the
// PKCS#7 padding checked and removed here.
std::string ReferenceDecrypt(const std::string& base64, const std::string& passPhrase) {
    const Bytes all = Platform::Base64::Decode(base64);
    // 96 is salt, IV and one cipher block, the least a sealed text can have since even empty text
    // gets a padding block. A length of 97 leaves 33 bytes after the first 64 and is refused.
    if (all.size() < 96 || (all.size() - 64) % 32 != 0) throw std::runtime_error("bad length");
    Bytes salt(all.begin(), all.begin() + 32), iv(all.begin() + 32, all.begin() + 64),
        text(all.begin() + 64, all.end());
    Bytes key(32);
    // The 1000 rounds, SHA-1 and the 32-byte key length must equal what Encrypt uses; any
    // difference yields another key and unreadable output.
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), 1000, 32, key.data()) != 1) {
        throw std::runtime_error("reference PBKDF2 failed");
    }
    // Rijndael-256 here means a 256-bit block, which is why the IV has 32 bytes. AES fixes the
    // block at 128 bits, so OpenSSL's AES cannot stand in for it. The casts are there because the
    // mcrypt interface takes non-const strings.
    MCRYPT td =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("reference cipher unavailable");
    if (mcrypt_generic_init(td, key.data(), 32, iv.data()) < 0) {
        mcrypt_module_close(td);
        throw std::runtime_error("reference cipher refused the key");
    }
    // Decrypts in place, so `text` holds padded plain text afterwards. The result code is checked
    // only after the handle has been released, so a failure does not leak it.
    int rc = mdecrypt_generic(td, text.data(), static_cast<int>(text.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    if (rc != 0) throw std::runtime_error("reference cipher failed");
    // The last byte tells how many padding bytes there are, each holding that same number. "short"
    // has 5 bytes and so ends in 27 bytes of value 27; a text that fills its blocks exactly gets
    // 32 bytes of value 32.
    const uint8_t pad = text.back();
    if (pad < 1 || pad > 32) throw std::runtime_error("bad padding");
    for (size_t i = text.size() - pad; i < text.size(); ++i)
        if (text[i] != pad) throw std::runtime_error("bad padding");
    return std::string(text.begin(), text.end() - pad);
}

TEST_F(PelnorEncryption, EachEncryptionDiffersAndBothDecrypt) {
    const std::string a = Enc::Encrypt("the same text");
    const std::string b = Enc::Encrypt("the same text");
    // A fresh salt and IV for each call make equal texts look different, while both travel inside
    // the result so that Decrypt needs only the phrase.
    EXPECT_NE(a, b);
    EXPECT_EQ(Enc::Decrypt(a), "the same text");
    EXPECT_EQ(Enc::Decrypt(b), "the same text");
}

TEST_F(PelnorEncryption, LayoutIsSaltIvAndWholeBlocks) {
    struct Case {
        std::string text;
        size_t bytes;  // before base64
    };
    // The size is 64 plus the text rounded up to the next multiple of 32, always adding at least
    // one byte: 31 gives 64 + 32 = 96, while 32 and 33 both give 64 + 64 = 128.
    const std::vector<Case> cases = {
        {"", 96},                                   // one block of padding only
        {"0123456789abcdef0123456789abcdef", 128},  // 32 bytes: a full extra block of padding
        {std::string(31, 'x'), 96},
        {std::string(33, 'x'), 128},
    };
    for (const auto& c : cases) {
        const std::string sealed = Enc::Encrypt(c.text);
        EXPECT_EQ(Platform::Base64::Decode(sealed).size(), c.bytes) << c.text.size();
        EXPECT_EQ(Enc::Decrypt(sealed), c.text);
    }
    // Base64 turns 96 bytes into 96 / 3 * 4 = 128 characters, with no '=' at the end.
    EXPECT_EQ(Enc::Encrypt("").size(), 128u);
}

TEST_F(PelnorEncryption, NonAsciiTextRoundTrips) {
    const std::string text = "Grüße, 日本語, emoji \xF0\x9F\x98\x80 and \xC3\xA9";
    EXPECT_EQ(Enc::Decrypt(Enc::Encrypt(text)), text);
}

TEST_F(PelnorEncryption, IndependentImplementationReadsWhatIsEncryptedHere) {
    for (const std::string& text : std::vector<std::string>{"", "short", "0123456789abcdef0123456789abcdef",
                                                            "päss wörd ✓", std::string(1000, 'z')}) {
        EXPECT_EQ(ReferenceDecrypt(Enc::Encrypt(text), PassPhrase), text);
    }
}

TEST_F(PelnorEncryption, TamperedCiphertextFailsOrReadsDifferently) {
    const std::string original = "a secret value that spans more than one block of cipher text";
    const std::string sealed = Enc::Encrypt(original);
    // Every character of the ciphertext part (bytes 64 on: base64 characters from 86 on).
    for (size_t at = 88; at < sealed.size() - 2; ++at) {
        // The loop begins at 88, a base64 group boundary that decodes to byte 66. It leaves the
        // last two characters alone: 128 bytes encode to 172 characters ending in one '=', and the
        // character before that has two unused bits, so changing it could leave the bytes as they
        // were.
        std::string tampered = sealed;
        tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
        // Either outcome is accepted, since a change may break the padding or leave it valid
        // around a different text.
        try {
            EXPECT_NE(Enc::Decrypt(tampered), original) << at;
        } catch (const Platform::CryptographicException&) {
        }
    }
}

TEST_F(PelnorEncryption, BadInputIsLoggedAndRaised) {
    const std::string sixtyThreeBytes = Platform::Base64::Encode(Bytes(63, 7));
    const std::string sixtyFourBytes = Platform::Base64::Encode(Bytes(64, 7));
    // 97 bytes pass the minimum length but leave 33 after salt and IV, which is not a whole number
    // of blocks. The 64-byte input has no cipher block at all.
    const std::string notBlocks = Platform::Base64::Encode(Bytes(64 + 33, 7));
    EXPECT_THROW(Enc::Decrypt("not base64 !"), Platform::FormatException);
    EXPECT_EQ(log.Take().size(), 1u);
    for (const auto& text : {sixtyThreeBytes, sixtyFourBytes, notBlocks}) {
        EXPECT_THROW(Enc::Decrypt(text), Platform::CryptographicException);
        // Because Take empties the capture, this proves one line for each failure and not a
        // running total.
        EXPECT_EQ(log.Take().size(), 1u);
    }
    EXPECT_THROW(Enc::Decrypt(static_cast<const char*>(nullptr)), Platform::ArgumentNullException);
    EXPECT_THROW(Enc::Encrypt(static_cast<const char*>(nullptr)), Platform::ArgumentNullException);
    EXPECT_TRUE(AnyLineMentions("plainText"));
}

TEST_F(PelnorEncryption, WrongPassPhraseFailsWithoutLoggingEitherPhrase) {
    const std::string sealed = Enc::Encrypt("kept under the first phrase");
    const std::string other = "another-pass-phrase-of-32-chars!";
    Platform::Secrets::Override(Enc::SettingsAsset, Enc::PassPhraseField, other);
    int failures = 0;
    // A wrong key gives random padding, which checks out about once in 256 tries; the text is
    // wrong then anyway.
    try {
        EXPECT_NE(Enc::Decrypt(sealed), "kept under the first phrase");
    } catch (const Platform::CryptographicException&) {
        ++failures;
    }
    // Ties the log to the outcome above: one line if Decrypt threw, none if the padding happened
    // to check out.
    EXPECT_EQ(log.Take().size(), static_cast<size_t>(failures));
    // "AAAA" decodes to 3 bytes and fails on length whatever the key, so there is a logged line to
    // search even when the attempt above did not throw.
    EXPECT_THROW(Enc::Decrypt("AAAA"), Platform::CryptographicException);
    EXPECT_FALSE(AnyLineMentions(PassPhrase));
    EXPECT_FALSE(AnyLineMentions(other));
}

TEST_F(PelnorEncryption, MissingPassPhraseIsAnError) {
    Platform::Secrets::ClearOverrides();
    if (Platform::Secrets::Find(Enc::SettingsAsset, Enc::PassPhraseField)) {
        GTEST_SKIP() << "a pass phrase is configured on this machine";
    }
    EXPECT_THROW(Enc::Encrypt("text"), Platform::InvalidOperationException);
    EXPECT_TRUE(AnyLineMentions("KERNIX_PELNOR_ENCRYPTION_PASS_PHRASE"));
}

// The tag asset is main-thread only: a failure on a worker leaves it unloaded there, and the line
// comes out on the main thread's next frame, filtered by the asset it then loads.
TEST_F(PelnorEncryption, FailureOnAWorkerIsLoggedThroughTheMainThread) {
    TestHost host;
    // Drops the filter that SetUp installed, so the logger has to find the tag asset itself
    // through the resources file written below.
    KLog::SetConsoleTagEnablerObject(nullptr);
    auto file = host.TempDir() / "resources" / "Console" / "ConsoleTagEnablerObject.json";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // worker starts.
    std::ofstream(file) << R"({"TagsEnabled": [{"source": "Kernix", "enabled": true}]})";

    std::thread worker([] { EXPECT_THROW(Enc::Decrypt("AAAA"), Platform::CryptographicException); });
    worker.join();
    EXPECT_TRUE(Engine::Resources::FindObjectsOfTypeAll<ConsoleTagEnablerObject>().empty())
        << "the worker loaded the tag asset";
    EXPECT_TRUE(log.Take().empty());

    host.RunFrames(1);
    EXPECT_EQ(Engine::Resources::FindObjectsOfTypeAll<ConsoleTagEnablerObject>().size(), 1u);
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with the prefix.
    EXPECT_EQ(lines[0].first.rfind("[kernix]: ", 0), 0u) << lines[0].first;
}

TEST_F(PelnorEncryption, EntropyIs32FreshBytes) {
    const Bytes a = Enc::Generate256BitsOfRandomEntropy();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, Enc::Generate256BitsOfRandomEntropy());
}

}  // namespace
