/*
 * Builds decimals from a mantissa and a scale, prints them, converts them to double and compares
 * them. FromParts brings the parts into range, also for the two limits. A scale within range is
 * kept as given, so 1.0 and 1.00 print differently yet compare equal.
 */
#include "platform/core/Decimal.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Platform {

Decimal Decimal::FromParts(unsigned __int128 m, int s, bool neg) {
    // Extra digits are cut off, not rounded: 19 at scale 29 becomes 1 at scale 28.
    while (s > 28) {
        m /= 10;
        --s;
    }
    if (m > kMaxMantissa) throw OverflowException("Value was either too large or too small for a Decimal.");
    Decimal d;
    d.mantissa = m;
    d.scale = s;
    d.negative = neg && m != 0;
    return d;
}

Decimal Decimal::MaxValue() {
    return FromParts(kMaxMantissa, 0, false);
}
Decimal Decimal::MinValue() {
    return FromParts(kMaxMantissa, 0, true);
}

double Decimal::ToDouble() const {
    double v = static_cast<double>(mantissa);
    for (int i = 0; i < scale; ++i) v /= 10;
    return negative ? -v : v;
}

std::string Decimal::ToString(const Culture& culture) const {
    std::string digits;
    unsigned __int128 m = mantissa;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    while (static_cast<int>(digits.size()) <= scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    std::string out = negative ? culture.negativeSign : "";
    // The padding above leaves at least one integer digit: 5 at scale 2 became 005, split into 0
    // and 05.
    size_t intLen = digits.size() - static_cast<size_t>(scale);
    out.append(digits, 0, intLen);
    if (scale > 0) {
        out += culture.decimalSeparator;
        out.append(digits, intLen, std::string::npos);
    }
    return out;
}

bool Decimal::operator==(const Decimal& o) const {
    if (negative != o.negative) return mantissa == 0 && o.mantissa == 0;
    // Compare at a common scale.
    unsigned __int128 a = mantissa, b = o.mantissa;
    int sa = scale, sb = o.scale;
    while (sa < sb) {
        // The other mantissa is at most kMaxMantissa, so equality is already ruled out, and
        // stopping keeps the product within 128 bits.
        if (a > kMaxMantissa * 10) return false;
        a *= 10;
        ++sa;
    }
    while (sb < sa) {
        if (b > kMaxMantissa * 10) return false;
        b *= 10;
        ++sb;
    }
    return a == b;
}

}  // namespace Platform
