/*
 * Checks the bcrypt functions against fixed vectors and against the system's crypt_r, which hashes
 * the same password and salt independently. GenerateSalt supplies a salt carrying version, cost
 * and random part, HashPassword puts the digest after that salt, and CheckPassword takes the
 * resulting string as its stored value. The remaining tests pin the accepted cost range and the
 * refusal of malformed salts. Costs are mostly kept low because each step up doubles the work.
 */
#include <crypt.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/crypto/BCrypt.h"
#include "platform/core/Exceptions.h"

using Kernix::Tools::Encryption::BCrypt;

namespace {

// The system's own bcrypt, an independent implementation.
std::string SystemCrypt(const std::string& password, const std::string& salt) {
    // crypt_data is a large struct, so it goes on the heap. make_unique also zeroes it, which
    // crypt_r needs before its first use.
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_r(password.c_str(), salt.c_str(), data.get());
    // crypt_r reports failure as null or as a string starting with '*'. Both become an empty
    // string, which cannot equal a 60-character hash.
    return out && out[0] != '*' ? std::string(out) : std::string();
}

TEST(BCrypt, PublishedVectors) {
    struct Case {
        const char* password;
        const char* salt;
        const char* hash;
    };
    const std::vector<Case> cases = {
        {"", "$2a$06$DCq7YPn5Rq63x1Lad4cll.", "$2a$06$DCq7YPn5Rq63x1Lad4cll.TV4S6ytwfsfvkgY8jIucDrjc8deX1s."},
        {"a", "$2a$06$m0CrhHm10qJ3lXRY.5zDGO",
         "$2a$06$m0CrhHm10qJ3lXRY.5zDGO3rS2KdeeWLuGmsfGlMfOxih58VYVfxe"},
        {"abc", "$2a$06$If6bvum7DFjUnE9p2uDeDu",
         "$2a$06$If6bvum7DFjUnE9p2uDeDu0YHzrHM6tf.iqN8.yx.jNN1ILEf7h0i"},
        {"abcdefghijklmnopqrstuvwxyz", "$2a$06$.rCVZVOThsIa97pEDOxvGu",
         "$2a$06$.rCVZVOThsIa97pEDOxvGuRRgzG64bvtJ0938xuqzv18d3ZpQhstC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BCrypt::HashPassword(c.password, c.salt), c.hash) << c.password;
        EXPECT_TRUE(BCrypt::CheckPassword(c.password, c.hash)) << c.password;
    }
}

TEST(BCrypt, EqualsTheSystemCryptForGeneratedSalts) {
    std::mt19937 rng(1234);
    // The lengths surround bcrypt's 72-byte key limit: 71 bytes plus the terminating zero fill it
    // exactly, 72 leave no room for the zero, and the longest entry must be cut off just as the
    // system does it.
    const std::vector<std::string> passwords = {
        "",
        "x",
        "correct horse battery staple",
        "päss wörd ✓ 日本",
        std::string(71, 'k'),
        std::string(72, 'k'),
        std::string(100, 'k') + "tail beyond 72 bytes",
    };
    for (size_t i = 0; i < passwords.size(); ++i) {
        const std::string salt = BCrypt::GenerateSalt(4 + static_cast<int>(i % 3));
        const std::string mine = BCrypt::HashPassword(passwords[i], salt);
        EXPECT_EQ(mine, SystemCrypt(passwords[i], salt)) << i;
        EXPECT_EQ(mine.size(), 60u);
    }
    // Random byte strings of printable and 8-bit UTF-8 text.
    const std::string pool = "abcXYZ019 !$./\xC3\xA9\xE2\x9C\x93";
    for (int i = 0; i < 20; ++i) {
        std::string password;
        // Single bytes are drawn, so a multi-byte character of the pool can come out split. Both
        // sides have to hash raw bytes without checking the encoding.
        for (size_t n = rng() % 40; n > 0; --n) password += pool[rng() % pool.size()];
        const std::string salt = BCrypt::GenerateSalt(4);
        EXPECT_EQ(BCrypt::HashPassword(password, salt), SystemCrypt(password, salt)) << i;
    }
}

TEST(BCrypt, SaltsAreFreshAndWellFormed) {
    const std::string a = BCrypt::GenerateSalt();
    // 7 characters of version and cost plus 22 of encoded salt make 29; the digest adds 31 for a
    // full hash of 60.
    EXPECT_EQ(a.size(), 29u);
    EXPECT_EQ(a.substr(0, 7), "$2a$10$");
    EXPECT_NE(a, BCrypt::GenerateSalt());
    EXPECT_EQ(BCrypt::GenerateSalt(4).substr(0, 7), "$2a$04$");
    EXPECT_THROW(BCrypt::GenerateSalt(3), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(BCrypt::GenerateSalt(31), Platform::ArgumentOutOfRangeException);
}

TEST(BCrypt, CheckPasswordTellsRightFromWrong) {
    const std::string stored = BCrypt::HashPassword("open sesame", BCrypt::GenerateSalt(5));
    EXPECT_TRUE(BCrypt::CheckPassword("open sesame", stored));
    EXPECT_FALSE(BCrypt::CheckPassword("open sesame!", stored));
    EXPECT_FALSE(BCrypt::CheckPassword("", stored));
    // The salt part is intact here and only the last digest character is gone, yet the answer is
    // false and not an exception.
    EXPECT_FALSE(BCrypt::CheckPassword("open sesame", stored.substr(0, 59)));
}

// Several entries keep the full 29 characters, so length alone cannot refuse them. The one with
// the single-digit cost, for example, has an extra character at its end to make up for the lost
// digit.
TEST(BCrypt, MalformedSaltsAreRefused) {
    for (const char* salt :
         {"", "$2a$06$short", "$2b$06$DCq7YPn5Rq63x1Lad4cll.", "$2a$6$DCq7YPn5Rq63x1Lad4cll.x",
          "$2a$03$DCq7YPn5Rq63x1Lad4cll.", "$2a$31$DCq7YPn5Rq63x1Lad4cll.", "$2a$06$DCq7YPn5Rq63x1Lad4cl*.",
          "$2a$06xDCq7YPn5Rq63x1Lad4cll."}) {
        EXPECT_THROW(BCrypt::HashPassword("pw", salt), Platform::ArgumentException) << salt;
    }
}

}  // namespace
