/*
 * Checks PBKDF2 with HMAC-SHA1 against published vectors, then its handling of text passwords,
 * empty input and a zero iteration count. Derived keys are compared as lowercase hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/crypto/Pbkdf2.h"

namespace {
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}
}  // namespace

TEST(Pbkdf2, MatchesTheRfc6070Vectors) {
    using namespace std::string_literals;
    struct Case {
        // Strings with a length rather than C pointers, because one vector has a zero byte inside
        // both password and salt and would otherwise be cut there.
        std::string password, salt;
        uint32_t iterations;
        // SHA-1 gives 20 bytes per block, so the 25-byte case needs a second block, of which only
        // five bytes are used.
        size_t length;
        std::string expected;
    };
    // The 16,777,216-iteration vector is left out: it only repeats the 4096-round path, slowly.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(Platform::Pbkdf2::DeriveHmacSha1(c.password, Bytes(c.salt), c.iterations, c.length)),
                  c.expected)
            << c.password << " / " << c.iterations;
}

TEST(Pbkdf2, TextAndBytePasswordsAgreeAndZeroIterationsIsRefused) {
    auto salt = Bytes("salt");
    // The letter outside ASCII takes more than one byte, so the text form has to use the same
    // encoded bytes as the span.
    EXPECT_EQ(Platform::Pbkdf2::DeriveHmacSha1("pässword", salt, 10, 32),
              Platform::Pbkdf2::DeriveHmacSha1(std::span<const uint8_t>(Bytes("pässword")), salt, 10, 32));
    // An empty password and an empty salt are valid input; only the iteration count has a lower
    // limit.
    EXPECT_EQ(Platform::Pbkdf2::DeriveHmacSha1("", {}, 1, 32).size(), 32u);
    EXPECT_THROW(Platform::Pbkdf2::DeriveHmacSha1("password", salt, 0, 32),
                 Platform::ArgumentOutOfRangeException);
}
