/*
 * Tests for turning text into numbers and other types. The trying form reports failure through its
 * result and clamps numbers that are out of range, while the plain form throws in both cases. Both
 * follow the current culture.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "foundation/extensions/StringExtensions.h"

namespace SE = Pelnor::Tools::Extensions::StringExtensions;

namespace {

TEST(StringExtensions, TryParseTable) {
    // Starting from -1 makes each write to the output visible.
    int32_t i = -1;
    EXPECT_TRUE(SE::TryParse<int32_t>("42", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(SE::TryParse<int32_t>("abc", i));
    // A failed parse also writes the output: the 42 from before is replaced by zero.
    EXPECT_EQ(i, 0);
    // A number too large for the type counts as parsed and is clamped to the nearest limit.
    EXPECT_TRUE(SE::TryParse<int32_t>("99999999999", i));
    EXPECT_EQ(i, INT_MAX);
    EXPECT_TRUE(SE::TryParse<int32_t>("-99999999999", i));
    EXPECT_EQ(i, INT_MIN);
    EXPECT_TRUE(SE::TryParse<int32_t>(" -7 ", i));
    EXPECT_EQ(i, -7);

    uint8_t b = 9;
    // For an unsigned type the lower limit is zero, so a negative number becomes 0 and still
    // succeeds.
    EXPECT_TRUE(SE::TryParse<uint8_t>("-1", b));
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(SE::TryParse<uint8_t>("300", b));
    EXPECT_EQ(b, 255);

    double d = 0;
    EXPECT_TRUE(SE::TryParse<double>("1e400", d));
    EXPECT_EQ(d, DBL_MAX);
    EXPECT_TRUE(SE::TryParse<double>("-1e400", d));
    EXPECT_EQ(d, -DBL_MAX);
    // A value too small to represent becomes zero, and that too is a success.
    EXPECT_TRUE(SE::TryParse<double>("1e-400", d));
    EXPECT_EQ(d, 0.0);

    float f = 0;
    EXPECT_TRUE(SE::TryParse<float>("1e39", f));
    EXPECT_EQ(f, FLT_MAX);

    uint64_t u = 0;
    // The 64-bit limits must come through exactly, which a detour through double would not manage.
    EXPECT_TRUE(SE::TryParse<uint64_t>("18446744073709551615", u));
    EXPECT_EQ(u, UINT64_MAX);
    int64_t l = 0;
    EXPECT_TRUE(SE::TryParse<int64_t>("-9223372036854775808", l));
    EXPECT_EQ(l, INT64_MIN);

    Platform::Decimal m;
    EXPECT_TRUE(SE::TryParse<Platform::Decimal>("79228162514264337593543950336", m));
    EXPECT_EQ(m, Platform::Decimal::MaxValue());
    EXPECT_TRUE(SE::TryParse<Platform::Decimal>("1,234.5", m));
    EXPECT_EQ(m.ToString(Platform::Culture::Invariant()), "1234.5");
}

TEST(StringExtensions, ParseLetsErrorsThroughAndTypesWithoutConverterGiveDefault) {
    EXPECT_THROW(SE::Parse<int32_t>("abc"), Platform::FormatException);
    // The largest 16-bit value is 32767, so 40000 throws here where the trying form would clamp.
    EXPECT_THROW(SE::Parse<int16_t>("40000"), Platform::OverflowException);
    EXPECT_EQ(SE::Parse<int32_t>("0x1F"), 31);
    // The default of 3 shows that a type without a converter yields a default-constructed value,
    // not one made from the text.
    struct NoConverter {
        int v = 3;
    };
    EXPECT_EQ(SE::Parse<NoConverter>("5").v, 3);
    NoConverter n;
    EXPECT_FALSE(SE::TryParse<NoConverter>("5", n));
    EXPECT_EQ(SE::Parse<std::string>("text"), "text");
}

TEST(StringExtensions, FollowsTheCurrentCulture) {
    // The culture holds until the end of this test and swaps the roles of comma and point.
    Platform::ScopedCulture german(Platform::Culture::Named("de-DE"));
    EXPECT_DOUBLE_EQ(SE::Parse<double>("1,5"), 1.5);
    double d = 0;
    EXPECT_FALSE(SE::TryParse<double>("1.5", d))
        << "'.' is the group separator here, not allowed in the float style";
    Platform::Decimal m;
    EXPECT_TRUE(SE::TryParse<Platform::Decimal>("1.234,5", m));
    // Formatting with the invariant culture keeps the expected text independent of the German
    // setting.
    EXPECT_EQ(m.ToString(Platform::Culture::Invariant()), "1234.5");
}

}  // namespace
