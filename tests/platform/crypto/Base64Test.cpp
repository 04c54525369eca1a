/*
 * Checks Base64 encoding and strict decoding with the standard vectors, a long random round trip
 * and malformed texts.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Exceptions.h"
#include "platform/crypto/Base64.h"

using namespace Platform;

TEST(Base64, EncodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        auto back = Base64::Decode(encoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(Base64, LongDataStaysOnOneLineAndRoundTrips) {
    std::mt19937 rng(3);
    std::vector<uint8_t> data(100000);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    std::string text = Base64::Encode(data);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Each started group of three bytes gives four characters: 100000 bytes make 33334 groups and
    // 133336 characters.
    EXPECT_EQ(text.size(), (data.size() + 2) / 3 * 4);
    EXPECT_EQ(Base64::Decode(text), data);
    // Line breaks and spaces are skipped when decoding.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    // Covers missing or excess padding, data after padding, and characters outside the standard
    // alphabet, such as the hyphen of the URL variant.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm-v", "Zg=a", "====", "Zm8=="})
        EXPECT_THROW(Base64::Decode(bad), FormatException) << bad;
}
