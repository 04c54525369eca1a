/*
 * Pins down how a text becomes a colour: the text is hashed, the hash read as an unsigned number
 * gives a hue, and the hue with a saturation and value gives RGB. Each stage is checked by itself
 * before the combined call, so a failure points at the stage that moved. The expected hashes are
 * fixed numbers, because a changed hash would give existing texts other colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/extensions/ColorExtensions.h"

using Platform::Color;

namespace {

// Channels may differ by rounding in the HSV arithmetic, but alpha is compared exactly.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_EQ(actual.a, expected.a) << what;
}

TEST(ColorExtensions, HashOverUtf16UnitsWithWrapAround) {
    struct Case {
        const char* text;
        int32_t hash;
    };
    // The hash is h * 31 + unit for each UTF-16 unit: "ab" gives 97 * 31 + 98 = 3105.
    const std::vector<Case> cases = {
        {"", 0},
        {"a", 97},
        {"ab", 3105},
        {"abcdefgh", 1259673732},                    // wrapped past 2^32
        {"abcdefghij", -634317659},                  // and past 2^31
        {"\xC3\xA9", 0xE9},                          // one code unit
        {"\xF0\x9F\x98\x80", 0xD83D * 31 + 0xDE00},  // a surrogate pair
        {"a\xFF", 97 * 31 + 0xFFFD},                 // a stray byte reads as U+FFFD
        {"Audio Settings", 1009197421},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorExtensions::GetHashCode(c.text), c.hash) << c.text;
    EXPECT_EQ(ColorExtensions::GetHashCode(static_cast<const char*>(nullptr)), 0);
}

TEST(ColorExtensions, HuesFrom220DegreesAreTurnedBy50) {
    // Hashes whose unsigned value is hue * 2^32.
    const auto hashOf = [](double hue) {
        // Goes through uint32_t first because hues from 0.5 up exceed the int32_t range.
        return static_cast<int32_t>(static_cast<uint32_t>(hue * 4294967296.0));
    };
    EXPECT_FLOAT_EQ(ColorExtensions::UniqueHue(0), 0.0f);
    EXPECT_NEAR(ColorExtensions::UniqueHue(hashOf(0.5)), 0.5f, 1e-7f);
    // 0.6111111 is 220 degrees, so 50/360 = 0.1388889 is added; the next case, just below, stays
    // as it is.
    EXPECT_NEAR(ColorExtensions::UniqueHue(hashOf(0.6111111)), 0.75f, 1e-6f);
    EXPECT_NEAR(ColorExtensions::UniqueHue(hashOf(0.61110)), 0.61110f, 1e-6f);
    // 0.9 + 0.1388889 = 1.0388889, and the whole turn is dropped.
    EXPECT_NEAR(ColorExtensions::UniqueHue(hashOf(0.9)), 0.0388889f, 1e-6f);
    EXPECT_NEAR(ColorExtensions::UniqueHue(-1), 0.1388889f, 1e-6f);  // 2^32 - 1 reads as hue 1
}

TEST(ColorExtensions, UniqueColorIsTheHsvColourOfTheHue) {
    ExpectColor(ColorExtensions::GetUniqueColor("", 1, 1), Color{1, 0, 0, 1}, "empty text is red");
    // "ab": hue 3105 / 2^32, a hair above 0: red with the slightest green.
    const Color ab = ColorExtensions::GetUniqueColor("ab", 0.6f, 1);
    // Saturation 0.6 at value 1 leaves the weakest channels at 1 - 0.6 = 0.4.
    ExpectColor(ab, Color{1, 0.4f, 0.4f, 1}, "ab");
    EXPECT_EQ(ColorExtensions::GetUniqueColor("Audio", 0.6f, 1),
              ColorExtensions::GetUniqueColor("Audio", 0.6f, 1));
    struct Case {
        float h, s, v;
        Color rgb;
    };
    for (const auto& c : std::vector<Case>{{0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
                                           {1.0f / 3, 1, 1, {0, 1, 0, 1}},
                                           {2.0f / 3, 1, 1, {0, 0, 1, 1}},
                                           {0.5f, 0.5f, 1, {0.5f, 1, 1, 1}},
                                           {0.75f, 1, 0.5f, {0.25f, 0, 0.5f, 1}},
                                           {1, 1, 1, {1, 0, 0, 1}}}) {
        ExpectColor(ColorExtensions::HSVToRGB(c.h, c.s, c.v), c.rgb, std::to_string(c.h));
    }
}

TEST(ColorExtensions, WithAlphaKeepsTheColour) {
    EXPECT_EQ(ColorExtensions::WithAlpha(Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

}  // namespace
