/*
 * Checks number and text formatting against fixed examples, against the C library on random
 * values, and under a culture with a decimal comma. The numeric tests pass the invariant culture
 * explicitly, while the culture test sets one for its scope and calls the forms that take none.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/core/Format.h"

namespace {

// Precision counts significant digits. The exponent form starts when the decimal exponent reaches
// the precision or falls below -4: at 15 digits 1e15 needs it, while 123456789012345, with
// exponent 14, does not.
TEST(Format, GeneralFormsAsThePlatformPrintsThem) {
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, 15, "0.333333333333333"},
        {1e15, 15, "1E+15"},
        {0.00001, 15, "1E-05"},
        {0.0001, 15, "0.0001"},
        {-2.5, 15, "-2.5"},
        {123456789012345.0, 15, "123456789012345"},
        {0.1f, 7, "0.1"},
        {1e7, 7, "1E+07"},
        {1234567.0, 7, "1234567"},
        {0, 15, "0"},
        {1.5e-300, 15, "1.5E-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Format::General(c.value, c.precision, Platform::Culture::Invariant()), c.text)
            << c.text;
}

// The C library's "%.*G" is an independent exact conversion with the same layout.
TEST(Format, GeneralMatchesTheLibraryFormOnRandomValues) {
    std::mt19937_64 random(99);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 200000; ++i) {
        // Random bits reach the whole range of doubles, including infinities and NaN, which are
        // skipped below together with zero.
        double value = std::bit_cast<double>(bits(random));
        // Odd rounds use a 53-bit integer scaled by a power of two from -60 to 19, since raw bits
        // rarely give numbers of everyday size.
        if (i % 2)
            value =
                std::ldexp(static_cast<double>(bits(random) >> 11), static_cast<int>(bits(random) % 80) - 60);
        if (!std::isfinite(value) || value == 0) continue;
        for (int precision : {7, 15, 17}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*G", precision, value);
            ASSERT_EQ(Platform::Format::General(value, precision, Platform::Culture::Invariant()), expected)
                << precision << " " << std::hexfloat << value;
        }
    }
}

// The value 0.15625 is exact in binary, so four decimals is a true tie; rounding half to even
// would give 0.1562. The 9.99995 case carries into a new leading digit.
TEST(Format, FixedRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.15625, 4, "0.1563"}, {0.25, 4, "0.2500"},    {-0.15625, 4, "-0.1563"}, {2.5, 0, "3"},
        {0.00004, 4, "0.0000"}, {0.00005, 4, "0.0001"}, {9.99995, 4, "10.0000"},  {1234.5, 1, "1234.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Format::Fixed(c.value, c.decimals, Platform::Culture::Invariant()), c.text)
            << c.text;
}

TEST(Format, CultureDecidesTheSeparator) {
    Platform::ScopedCulture german(Platform::Culture::Named("de-DE"));
    EXPECT_EQ(Platform::Format::Double(1.5), "1,5");
    EXPECT_EQ(Platform::Format::Double(-1.25e-7), "-1,25E-07");  // the exponent's sign stays
    EXPECT_EQ(Platform::Format::Single(-2.5f), "-2,5");
    EXPECT_EQ(Platform::Format::Fixed(0.25, 2), "0,25");
}

TEST(Format, TextHelpers) {
    EXPECT_EQ(Platform::Format::Bool(true), "True");
    // Only ASCII letters change, so the bytes of the accented capital pass through as they are.
    EXPECT_EQ(Platform::Format::ToLowerAscii("TITLE İ"), "title İ");
    EXPECT_EQ(Platform::Format::Utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"),
              4u);                                                          // a, e-acute, one emoji (2 units)
    EXPECT_EQ(Platform::Format::Utf16Prefix("a\xF0\x9F\x98\x80", 2), "a");  // never half an emoji
}

}  // namespace
