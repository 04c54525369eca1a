// Number reading: the parser's reader must give exactly the correctly rounded double the standard
// reader gives, whatever shortcut it takes for common forms.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/json/JSONNumber.h"

namespace {

using Pelnor::Libs::JSON::JSONNumber;

// A seed fixes the whole sequence of texts, so a failing run repeats exactly. All draws come from
// one shared state, so adding, removing or reordering a call to Below changes every text after it.
class TextGenerator {
public:
    explicit TextGenerator(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to n - 1. n must be positive: zero would divide by zero, and a negative
    // n would convert to a huge unsigned divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    void Digits(std::string& out, int n) {
        for (int i = 0; i < n; ++i) out += static_cast<char>('0' + Below(10));
    }

    // A number text in the plain grammar: sign, digits, fraction, exponent, in every mix of
    // lengths around the 19-digit and 2^53 limits and exponents around the exact powers of ten.
    std::string Text() {
        std::string out;
        switch (Below(4)) {
            case 0: {  // a double printed shortest or with 17 digits, sometimes cut short
                // Any 64-bit pattern may come up, so subnormals and extreme exponents are covered
                // too. Infinities and NaNs have no text in this plain grammar and become 1.5.
                double d = std::bit_cast<double>(Next());
                if (!std::isfinite(d)) d = 1.5;
                char buf[64];
                // to_chars writes no terminating zero, so the length comes from its end pointer,
                // while snprintf returns the length itself. Both forms take at most 24 characters
                // and fit the buffer.
                int n = Below(2) ? std::snprintf(buf, sizeof buf, "%.17g", d)
                                 : static_cast<int>(std::to_chars(buf, buf + sizeof buf, d).ptr - buf);
                out.assign(buf, static_cast<size_t>(n));
                if (out.find_first_of("in") != std::string::npos) out = "1";
                return out;
            }
            case 1: {  // integers near 2^53 and 2^64
                uint64_t base = Below(2) ? (uint64_t{1} << 53) : ~uint64_t{0} - 1000;
                if (Below(2)) out += '-';
                // The offset runs from -500 to 499. The first base gives 2^53 - 500 to 2^53 + 499,
                // where odd values above 2^53 lie halfway between two doubles. The second starts
                // from 2^64 - 1001 and reaches at most 2^64 - 502, so the sum never wraps.
                out += std::to_string(base - 500 + static_cast<uint64_t>(Below(1000)));
                return out;
            }
            // Takes both 2 and 3, so half of the texts are built here piece by piece.
            default: {
                if (Below(4) == 0) out += '-';
                if (Below(6) == 0) out.append(static_cast<size_t>(Below(4)), '0');
                int whole = Below(22);
                Digits(out, whole);
                int fraction = Below(3) ? Below(22) : 0;
                // A point without fraction digits is written only after whole digits, as in "5.",
                // so a lone "." never comes out.
                if (fraction > 0 || (whole > 0 && Below(8) == 0)) {
                    out += '.';
                    if (Below(5) == 0) out.append(static_cast<size_t>(Below(6)), '0');
                    Digits(out, fraction);
                }
                // With neither part drawn there may be just a sign or nothing so far. The zero
                // guarantees a digit: "-" becomes "-0".
                if (whole == 0 && fraction == 0) out += '0';
                if (Below(2)) {
                    out += Below(2) ? 'e' : 'E';
                    int sign = Below(3);
                    if (sign == 1) out += '-';
                    if (sign == 2) out += '+';
                    // Two thirds of the exponents stay within 0 to 39, and the rest go up to 329,
                    // where many texts overflow or underflow a double.
                    out += std::to_string(Below(3) ? Below(40) : Below(330));
                }
                return out;
            }
        }
    }

private:
    // Moves on by a fixed odd step in each Next, which then mixes a copy, so the state itself is
    // never returned.
    uint64_t state;
};

TEST(JSONNumber, ReadsGeneratedTextsExactlyAsTheStandardReader) {
    TextGenerator gen(20261229);
    int compared = 0;
    for (int i = 0; i < 3'000'000; ++i) {
        std::string text = gen.Text();
        double expected = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) continue;  // out of range
        // Starting from -1 exposes a reader that reports success without storing a value.
        double value = -1;
        ASSERT_TRUE(JSONNumber::TryParse(text, value)) << text;
        // Bits are compared because == would take -0 and 0 as equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
        ++compared;
    }
    // Skipped texts must stay below one sixth of the three million, or the loop could pass having
    // compared too little.
    EXPECT_GT(compared, 2'500'000);
}

// For example, 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even
// one, 2^53. With .0000001 added it is past halfway and must become 2^53 + 2, so digits far to the
// right still decide the result.
TEST(JSONNumber, ReadsHardRoundingCases) {
    // Halfway and near-halfway texts, signed zeros, exact powers at the edge of the table.
    const char* texts[] = {"9007199254740993",
                           "9007199254740992.5",
                           "9007199254740993.0000001",
                           "18446744073709551615",
                           "1844674407370955161.5",
                           "0.1",
                           "0.30000000000000004",
                           "-0",
                           "-0.0e5",
                           "0e999",
                           "1e22",
                           "1e23",
                           "9007199254740991e22",
                           "123e30",
                           "1e-22",
                           "1e-23",
                           "2.2250738585072014e-308",
                           "4.9e-324",
                           "1.7976931348623157e308",
                           "00012.50",
                           ".5",
                           "5.",
                           "-.25e1",
                           "1234567890123456789",
                           "4503599627370496.5",
                           "4503599627370497.5",
                           "90071992547409935e-1",
                           "-65.613616999999977",
                           "1844674407370955.1615e3",
                           "9999999999999999999e-19"};
    for (const char* text : texts) {
        std::string_view view(text);
        double expected = 0;
        std::from_chars(view.data(), view.data() + view.size(), expected);
        double value = -1;
        ASSERT_TRUE(JSONNumber::TryParse(view, value)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
    }
}

}  // namespace
