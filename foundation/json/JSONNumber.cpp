#include "foundation/json/JSONNumber.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Pelnor::Libs::JSON {

namespace {

constexpr uint64_t kPow5[] = {1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull,
                               1953125ull, 9765625ull, 48828125ull, 244140625ull, 1220703125ull,
                               6103515625ull, 30517578125ull, 152587890625ull, 762939453125ull,
                               3814697265625ull, 19073486328125ull, 95367431640625ull, 476837158203125ull,
                               2384185791015625ull, 11920928955078125ull, 59604644775390625ull,
                               298023223876953125ull, 1490116119384765625ull, 7450580596923828125ull};

constexpr uint64_t kPow10[] = {1ull,
                                10ull,
                                100ull,
                                1000ull,
                                10000ull,
                                100000ull,
                                1000000ull,
                                10000000ull,
                                100000000ull,
                                1000000000ull,
                                10000000000ull,
                                100000000000ull,
                                1000000000000ull,
                                10000000000000ull,
                                100000000000000ull,
                                1000000000000000ull,
                                10000000000000000ull,
                                100000000000000000ull,
                                1000000000000000000ull,
                                10000000000000000000ull};

// 10^-30 ... 10^40 as doubles (the nearest, which is enough for a first guess).
constexpr auto kNear10 = [] {
    std::array<double, 71> table{};
    double p = 1;
    for (int i = 30; i < 71; ++i, p *= 10) table[static_cast<size_t>(i)] = p;
    p = 1;
    for (int i = 30; i >= 0; --i, p /= 10) table[static_cast<size_t>(i)] = p;
    return table;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `value` (below 10^20) and returns the number of digits.
int WriteDigits(uint64_t value, char* digits) {
    char tmp[20];
    char* p = tmp + sizeof tmp;
    while (value >= 100) {
        unsigned pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (value >= 10) {
        unsigned pair = static_cast<unsigned>(value) * 2;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    } else {
        *--p = static_cast<char>('0' + value);
    }
    int n = static_cast<int>(tmp + sizeof tmp - p);
    std::memcpy(digits, p, static_cast<size_t>(n));
    return n;
}

inline void WritePair(char* p, unsigned pair) {
    p[0] = kDigitPairs[pair * 2];
    p[1] = kDigitPairs[pair * 2 + 1];
}

// Exactly 15 digits of a value in [10^14, 10^15).
void Write15(uint64_t q, char* d) {
    auto hi = static_cast<uint32_t>(q / 100000000);  // 7 digits
    auto lo = static_cast<uint32_t>(q % 100000000);  // 8 digits
    d[0] = static_cast<char>('0' + hi / 1000000);
    hi %= 1000000;
    WritePair(d + 1, hi / 10000);
    WritePair(d + 3, (hi / 100) % 100);
    WritePair(d + 5, hi % 100);
    WritePair(d + 7, lo / 1000000);
    WritePair(d + 9, (lo / 10000) % 100);
    WritePair(d + 11, (lo / 100) % 100);
    WritePair(d + 13, lo % 100);
}

// The 15 significant digits of |value| in exact integer arithmetic: value = m * 2^k, scaled by
// 10^(14 - e) into [10^14, 10^15) and rounded half to even, as the platform's formatter does.
// False outside the range the 128-bit products cover (the caller then prints exactly).
bool FastDigits15(double magnitude, char* digits, int& n, int& exponent) {
    using u128 = unsigned __int128;
    uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0) return false;  // subnormal
    uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    int k = biased - 1075;
    // floor(log10(2^b)) by a fixed-point multiply, then one comparison to land on the exponent.
    int e = ((biased - 1023) * 78913) >> 18;
    if (e >= -30 && e < 40) e += magnitude >= kNear10[e + 31];  // branch-free: the outcome is random
    for (int attempt = 0; attempt < 3; ++attempt) {
        int shift = 14 - e;
        uint64_t q;
        bool up;
        if (shift >= 0) {
            if (shift > 27) return false;
            u128 scaled = static_cast<u128>(m) * kPow5[shift];
            int right = -(k + shift);  // always positive here: m * 5^shift alone exceeds 10^15
            if (right <= 0 || right >= 127) return false;
            q = static_cast<uint64_t>(scaled >> right);
            u128 rest = scaled & ((static_cast<u128>(1) << right) - 1);
            u128 half = static_cast<u128>(1) << (right - 1);
            up = (rest > half) | ((rest == half) & static_cast<bool>(q & 1));
        } else {
            int t = -shift;
            if (t > 19 || k > 70) return false;
            u128 numerator = static_cast<u128>(m) << (k > 0 ? k : 0);
            u128 divisor = static_cast<u128>(kPow10[t]) << (k < 0 ? -k : 0);
            q = static_cast<uint64_t>(numerator / divisor);
            u128 rest = numerator % divisor;
            up = (2 * rest > divisor) | ((2 * rest == divisor) & static_cast<bool>(q & 1));
        }
        if (q < kPow10[14]) {
            --e;
            continue;
        }
        if (q >= kPow10[15]) {
            ++e;
            continue;
        }
        q += up;
        if (q == kPow10[15]) {
            q = kPow10[14];
            ++e;
        }
        Write15(q, digits);
        n = 15;
        exponent = e;
        return true;
    }
    return false;
}

// Exactly rounded 15 significant digits, for what the fast path leaves.
void ExactDigits15(double magnitude, char* digits, int& n, int& exponent) {
    char buf[40];
    const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
    const char* p = buf;
    n = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    int e = 0;
    bool negative = false;
    if (p < end) {
        ++p;
        if (*p == '-' || *p == '+') negative = *p++ == '-';
        for (; p < end; ++p) e = e * 10 + (*p - '0');
    }
    exponent = negative ? -e : e;
}

// Significant digits (trailing zeros dropped) and decimal exponent of |value| at 15 digits.
int Digits15(double magnitude, char* digits, int& exponent) {
    int n = 0;
    if (magnitude < 1e15 && static_cast<double>(static_cast<uint64_t>(magnitude)) == magnitude) {
        n = WriteDigits(static_cast<uint64_t>(magnitude), digits);
        exponent = n - 1;
    } else if (magnitude < DBL_MIN || !FastDigits15(magnitude, digits, n, exponent)) {
        ExactDigits15(magnitude, digits, n, exponent);
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The forms the fast path leaves: a leading '+', group separators, surrounding white space, the
// named values, and results beyond the double range (which give the infinities or zero).
bool ParseSlow(std::string_view text, double& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (EqualsNoCase(text, "NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (EqualsNoCase(text, "Infinity") || EqualsNoCase(text, "+Infinity")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsNoCase(text, "-Infinity")) {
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
                if (text[i] != '0') significant = true;
                else --leadingExponent;
            }
        }
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mark = clean.size();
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
        (void)mark;
    }
    if (i != text.size()) return false;
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ptr != clean.data() + clean.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        double magnitude = (significant && leadingExponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -magnitude : magnitude;
    }
    return true;
}

}  // namespace

char* JSONNumber::FormatText(char* p, double value) {
    if (std::isnan(value)) {
        std::memcpy(p, "NaN", 3);
        return p + 3;
    }
    if (std::isinf(value)) {
        if (value < 0) {
            std::memcpy(p, "-Infinity", 9);
            return p + 9;
        }
        std::memcpy(p, "Infinity", 8);
        return p + 8;
    }
    if (value == 0) {
        *p++ = '0';
        return p;
    }
    // Digits are copied in fixed 16-byte blocks (the caller's room allows the overrun), which
    // compiles to plain stores instead of calls.
    char digits[48] = {};
    int exponent = 0;
    int n = Digits15(std::fabs(value), digits, exponent);
    *p = '-';
    p += value < 0;  // signs alternate at random in real data, so no branch
    if (exponent > -5 && exponent < 15) {
        if (exponent < 0) {
            std::memcpy(p, "0.000000", 8);
            p += 1 - exponent;
            std::memcpy(p, digits, 16);
            p += n;
        } else {
            int intDigits = exponent + 1;
            std::memcpy(p, digits, 16);
            if (n <= intDigits) {
                for (int i = n; i < intDigits; ++i) p[i] = '0';
                p += intDigits;
            } else {
                p[intDigits] = '.';
                std::memcpy(p + intDigits + 1, digits + intDigits, 16);
                p += n + 1;
            }
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, 16);
            p += n - 1;
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        int e = exponent < 0 ? -exponent : exponent;
        if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
        *p++ = static_cast<char>('0' + (e / 10) % 10);
        *p++ = static_cast<char>('0' + e % 10);
    }
    return p;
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
