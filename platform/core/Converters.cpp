/*
 * Turns text into numbers by scanning it with the culture's separators and sign. Each parser trims
 * white space, takes a sign, gathers digits and throws FormatException when the text does not fit
 * its style. Integers come back as a sign and a 64-bit magnitude, which the TextConverter
 * templates then check against the target type's range; floating text is rebuilt for from_chars;
 * decimals are built from a whole-number mantissa and a scale. No state is kept between calls.
 */
#include "platform/core/Converters.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace Platform::detail {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

[[noreturn]] void ThrowFormat(std::string_view text, const char* typeName) {
    throw FormatException(std::string(text) + " is not a valid value for " + typeName + ".");
}

// Reads a leading sign in the culture's form or '+'.
bool TakeSign(std::string_view& s, const Culture& culture) {
    // Every text starts with an empty string, so without the first test a culture with no negative
    // sign would make all numbers negative. At most one sign is taken: in "+-5" the minus stays
    // and fails as a non-digit.
    if (!culture.negativeSign.empty() && StartsWith(s, culture.negativeSign)) {
        s.remove_prefix(culture.negativeSign.size());
        return true;
    }
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return false;
}

}  // namespace

void ThrowOverflow(const char* typeName) {
    throw OverflowException(std::string("Value was either too large or too small for ") +
                            (std::strcmp(typeName, "Byte") == 0 || std::strcmp(typeName, "SByte") == 0
                                 ? std::string("an unsigned byte.")
                                 : std::string("an ") + typeName + "."));
}

// The target's own range is left to the caller: "300" passes here for Byte and is rejected by
// FromString.
void ParseIntegerText(std::string_view text, const Culture& culture, const char* typeName, bool& negative,
                      uint64_t& magnitude) {
    std::string_view s = Trim(text);
    int base = 10;
    if (StartsWith(s, "0x") || StartsWith(s, "0X")) {
        s.remove_prefix(2);
        base = 16;
    } else if (StartsWith(s, "#")) {
        s.remove_prefix(1);
        base = 16;
    }
    // Hex takes no sign: "-0x1" is read as decimal, loses its minus and fails at the x.
    negative = base == 10 && TakeSign(s, culture);
    if (s.empty()) ThrowFormat(text, typeName);
    bool overflow = false;
    magnitude = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            ThrowFormat(text, typeName);
        // Rearranged from magnitude * base + d > UINT64_MAX so the test itself cannot wrap. The
        // throw waits for the loop's end, so twenty nines followed by a letter is a format error,
        // not an overflow.
        if (magnitude > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (overflow) ThrowOverflow(typeName);
}

double ParseFloatingText(std::string_view text, const Culture& culture, const char* typeName, bool single) {
    std::string_view s = Trim(text);
    bool negative = TakeSign(s, culture);
    if (s == "Infinity" || s == "\u221E") return negative ? -INFINITY : INFINITY;
    if (s == "NaN") return NAN;
    // Rebuild the number in the invariant form for from_chars.
    std::string plain;
    // intDigits counts digits before the point without leading zeros, 1 for "007.5" and 0 for
    // "0.5"; it serves only to tell overflow from underflow below.
    int intDigits = 0, exponent = 0;
    bool seenDigit = false, seenPoint = false, leadingZeros = true;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            seenDigit = true;
            if (!seenPoint) {
                if (c != '0' || !leadingZeros) {
                    ++intDigits;
                    leadingZeros = false;
                }
            }
            ++i;
        } else if (!seenPoint && !culture.decimalSeparator.empty() &&
                   s.substr(i).substr(0, culture.decimalSeparator.size()) == culture.decimalSeparator) {
            plain.push_back('.');
            seenPoint = true;
            i += culture.decimalSeparator.size();
        } else {
            // Anything else ends the number, group separators included; what remains must be an
            // exponent or the text is refused.
            break;
        }
    }
    if (!seenDigit) ThrowFormat(text, typeName);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::string_view e = s.substr(i + 1);
        bool eNeg = false;
        if (!e.empty() && (e.front() == '+' || e.front() == '-')) {
            eNeg = e.front() == '-';
            e.remove_prefix(1);
        }
        if (e.empty()) ThrowFormat(text, typeName);
        long long ev = 0;
        for (char c : e) {
            if (c < '0' || c > '9') ThrowFormat(text, typeName);
            // Stops growing once it reaches 100000, so it is at most 999999 and fits an int; later
            // digits are still checked.
            if (ev < 100000) ev = ev * 10 + (c - '0');
        }
        exponent = static_cast<int>(eNeg ? -ev : ev);
        plain += 'e';
        plain += std::to_string(exponent);
        i = s.size();
    }
    if (i != s.size()) ThrowFormat(text, typeName);
    double value = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows; too small is zero.
        if (intDigits + exponent > 0) ThrowOverflow(typeName);
        value = 0;
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        ThrowFormat(text, typeName);
    }
    if (single && std::isfinite(value) &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        ThrowOverflow(typeName);
    // The sign was kept out of plain, so "-0" gives negative zero.
    return negative ? -value : value;
}

// Digits gather into one integer while scale counts those after the point: "12.34" becomes
// mantissa 1234, scale 2.
Decimal ParseDecimalText(std::string_view text, const Culture& culture) {
    std::string_view s = Trim(text);
    bool negative = TakeSign(s, culture);
    if (!negative && !culture.negativeSign.empty() && s.size() > culture.negativeSign.size() &&
        s.substr(s.size() - culture.negativeSign.size()) == culture.negativeSign) {
        negative = true;  // the number style allows a trailing sign
        s.remove_suffix(culture.negativeSign.size());
    }
    unsigned __int128 mantissa = 0;
    int scale = 0;
    bool seenDigit = false, seenPoint = false, dropping = false;
    size_t i = 0;
    const auto& dec = culture.decimalSeparator;
    const auto& group = culture.groupSeparator;
    while (i < s.size()) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (!dropping) {
                unsigned __int128 next = mantissa * 10 + static_cast<unsigned>(c - '0');
                if (next > Decimal::kMaxMantissa) {
                    if (!seenPoint) ThrowOverflow("Decimal");
                    dropping = true;  // further fraction digits are beyond the type's precision
                } else {
                    mantissa = next;
                    if (seenPoint) ++scale;
                }
            }
            // After 28 fraction digits, further ones are checked as digits but not added.
            if (scale >= 28 && seenPoint) dropping = true;
            ++i;
        } else if (!seenPoint && !dec.empty() && s.substr(i, dec.size()) == dec) {
            seenPoint = true;
            i += dec.size();
        } else if (!seenPoint && !group.empty() && s.substr(i, group.size()) == group && seenDigit) {
            // Only the place after a digit and before the point matters, not the group size:
            // "1,2,3" reads as 123 in the invariant culture.
            i += group.size();
        } else {
            ThrowFormat(text, "Decimal");
        }
    }
    if (!seenDigit) ThrowFormat(text, "Decimal");
    return Decimal::FromParts(mantissa, scale, negative);
}

}  // namespace Platform::detail
