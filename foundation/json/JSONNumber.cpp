#include "foundation/json/JSONNumber.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/Format.h"

namespace Pelnor::Libs::JSON {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The forms the fast path leaves: a leading '+', group separators, surrounding white space, the
// named values, and results beyond the double range (which give the infinities or zero).
bool ParseSlow(std::string_view text, double& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (Platform::Format::EqualsIgnoreCaseAscii(text, "NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (Platform::Format::EqualsIgnoreCaseAscii(text, "Infinity") ||
        Platform::Format::EqualsIgnoreCaseAscii(text, "+Infinity")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (Platform::Format::EqualsIgnoreCaseAscii(text, "-Infinity")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    std::string clean;
    clean.reserve(text.size());
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (negative) clean.push_back('-');
    size_t digits = 0;
    int64_t leadingExponent = 0;  // decimal exponent of the first significant digit, roughly
    bool significant = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            clean.push_back(c);
            ++digits;
            if (c != '0') significant = true;
            if (significant) ++leadingExponent;
        } else if (c == ',' && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        clean.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            clean.push_back(text[i]);
            ++digits;
            if (!significant) {
                if (text[i] != '0')
                    significant = true;
                else
                    --leadingExponent;
            }
        }
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
        size_t expDigits = 0;
        int64_t exp = 0;
        bool expNegative = clean.back() == '-';
        for (; i < text.size() && IsDigit(text[i]); ++i, ++expDigits) {
            clean.push_back(text[i]);
            if (exp < 100000) exp = exp * 10 + (text[i] - '0');
        }
        if (expDigits == 0) return false;
        leadingExponent += expNegative ? -exp : exp;
    }
    if (i != text.size()) return false;
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ptr != clean.data() + clean.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        double magnitude =
            (significant && leadingExponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -magnitude : magnitude;
    }
    return true;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

// Powers of ten that a 64-bit integer holds.
constexpr auto kPowers = [] {
    std::array<uint64_t, 20> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

// 2^k for the exponents the exact paths reach (far inside the normal range).
double PowerOfTwo(int k) {
    return std::bit_cast<double>(static_cast<uint64_t>(1023 + k) << 52);
}

using Wide = unsigned __int128;

int BitLength(Wide v) {
    auto high = static_cast<uint64_t>(v >> 64);
    if (high) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// `v` (plus a little more when `sticky`) times 2^`scale`, rounded to nearest, ties to even.
double RoundToDouble(Wide v, bool sticky, int scale) {
    int shift = BitLength(v) - 53;
    if (shift <= 0) return static_cast<double>(static_cast<uint64_t>(v)) * PowerOfTwo(scale);
    Wide kept = v >> shift;
    Wide rest = v & ((Wide{1} << shift) - 1);
    Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1)))) ++kept;  // 2^53 at most: still exact
    return static_cast<double>(static_cast<uint64_t>(kept)) * PowerOfTwo(scale + shift);
}

double ExactProduct(uint64_t mantissa, uint64_t power) {
    return RoundToDouble(static_cast<Wide>(mantissa) * power, false, 0);
}

// mantissa / divisor: the quotient scaled to 63 or 64 bits, the remainder only as a sticky bit.
double ExactQuotient(uint64_t mantissa, uint64_t divisor) {
    int scale = 63 - BitLength(mantissa) + BitLength(divisor);
    Wide numerator = static_cast<Wide>(mantissa) << scale;
    Wide quotient = numerator / divisor;
    return RoundToDouble(quotient, numerator % divisor != 0, -scale);
}

// Adds the run of digits at `p` to `mantissa`; stops early (with `digits` over 19) once there are
// more than fit.
void TakeDigits(const char*& p, const char* e, uint64_t& mantissa, int& digits) {
    while (p < e && IsDigit(*p)) {
        if (++digits > 19) return;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    }
}

// The common plain forms ("-12", "3.25", "6.02e23", "-65.613616999999977"): up to 19 significant
// digits and a small exponent, read where one correctly rounded double operation on exact
// operands, or one rounding of an exact integer product or quotient, gives the value. Anything else (long
// mantissas, large exponents, other forms) is left to the full reader, so the result is always the correctly
// rounded one.
bool ParseFast(const char* p, const char* e, double& value) {
    bool negative = p < e && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    int digits = 0;  // significant digits taken into `mantissa`
    int exponent = 0;
    const char* start = p;
    while (p < e && *p == '0') ++p;
    TakeDigits(p, e, mantissa, digits);
    if (digits > 19) return false;
    bool any = p > start;
    if (p < e && *p == '.') {
        const char* fraction = ++p;
        if (digits == 0)
            while (p < e && *p == '0') ++p;
        TakeDigits(p, e, mantissa, digits);
        if (digits > 19) return false;
        exponent = -static_cast<int>(p - fraction);
        any = any || p > fraction;
    }
    if (!any) return false;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool expNegative = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+')) ++p;
        const char* expStart = p;
        int exp = 0;
        while (p < e && IsDigit(*p)) {
            if (exp > 10000) return false;
            exp = exp * 10 + (*p++ - '0');
        }
        if (p == expStart) return false;
        exponent += expNegative ? -exp : exp;
    }
    if (p != e) return false;
    double result;
    if (mantissa == 0) {
        result = 0.0;
    } else if (exponent == 0) {
        result = static_cast<double>(mantissa);  // one rounding of an exact integer
    } else if (mantissa > kExactMantissa) {
        // Too many bits for one exact double operation: the exact product or quotient in integers,
        // rounded once.
        if (exponent > 19 || exponent < -19) return false;
        result = exponent > 0 ? ExactProduct(mantissa, kPowers[exponent])
                              : ExactQuotient(mantissa, kPowers[-exponent]);
    } else {
        if (exponent > 22) {
            // 123e25 is 123000e22: still exact while the mantissa stays within 53 bits.
            for (; exponent > 22; --exponent) {
                mantissa *= 10;
                if (mantissa > kExactMantissa) return false;
            }
        }
        if (exponent < -22) return false;
        result = exponent < 0 ? static_cast<double>(mantissa) / kExactPowers[-exponent]
                              : static_cast<double>(mantissa) * kExactPowers[exponent];
    }
    value = negative ? -result : result;
    return true;
}

}  // namespace

char* JSONNumber::FormatText(char* p, double value) {
    return Platform::Format::WriteDouble(p, value);
}

void JSONNumber::AppendText(std::string& out, double value) {
    char buf[kMaxText];
    out.append(buf, FormatText(buf, value));
}

bool JSONNumber::TryParse(std::string_view text, double& value) {
    const char* b = text.data();
    const char* e = b + text.size();
    const char* first = (b < e && *b == '-') ? b + 1 : b;
    if (first < e && (IsDigit(*first) || *first == '.')) {
        if (ParseFast(b, e, value)) return true;
        double parsed = 0;
        auto result = std::from_chars(b, e, parsed);
        if (result.ptr == e && result.ec == std::errc()) {
            value = parsed;
            return true;
        }
    }
    return ParseSlow(text, value);
}

std::string JSONNumber::Value() const {
    std::string out;
    AppendText(out, m_Data);
    return out;
}

bool JSONNumber::EqualsNode(const JSONNode* other) const {
    if (other == this) return true;
    auto* number = dynamic_cast<const JSONNumber*>(other);
    return number != nullptr && number->m_Data == m_Data;
}

}  // namespace Pelnor::Libs::JSON
