#include "platform/core/Format.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform::Format {

namespace {

constexpr uint64_t kPow5[] = {1ull,
                              5ull,
                              25ull,
                              125ull,
                              625ull,
                              3125ull,
                              15625ull,
                              78125ull,
                              390625ull,
                              1953125ull,
                              9765625ull,
                              48828125ull,
                              244140625ull,
                              1220703125ull,
                              6103515625ull,
                              30517578125ull,
                              152587890625ull,
                              762939453125ull,
                              3814697265625ull,
                              19073486328125ull,
                              95367431640625ull,
                              476837158203125ull,
                              2384185791015625ull,
                              11920928955078125ull,
                              59604644775390625ull,
                              298023223876953125ull,
                              1490116119384765625ull,
                              7450580596923828125ull};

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

using u128 = unsigned __int128;

constexpr uint64_t kAsciiZeros = 0x3030303030303030ull;

// The eight decimal digits of x < 10^8 as byte values 0..9, the most significant in the lowest
// byte: split in halves, quarters and digits by multiplying every lane at once.
constexpr uint64_t EightDigits(uint32_t x) {
    uint64_t v = x / 10000 | static_cast<uint64_t>(x % 10000) << 32;
    uint64_t hundreds = (v * 5243) >> 19 & 0x0000007F0000007Full;
    v = hundreds | (v - hundreds * 100) << 16;
    uint64_t tens = (v * 103) >> 10 & 0x000F000F000F000Full;
    return tens | (v - tens * 10) << 8;
}
static_assert(EightDigits(12345678) == 0x0807060504030201ull);
static_assert(EightDigits(99999999) == 0x0909090909090909ull);

// Stores the eight bytes of `w` lowest first, whatever the machine's byte order.
inline void Store8(char* p, uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &w, 8);
    } else {
        for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(w >> (8 * i));
    }
}

// The digits of 0 < v < 10^16, without leading zeros, written in whole 8-byte stores (the caller's
// room allows the overrun); returns the end.
char* WriteInteger(char* p, uint64_t v) {
    uint64_t first = v < 100000000 ? v : v / 100000000;
    uint64_t head = EightDigits(static_cast<uint32_t>(first));
    // The leading zero digits are the zero bytes at the bottom of the word.
    int lead = static_cast<int>(static_cast<unsigned>(std::countr_zero(head)) / 8);
    Store8(p, head >> (8 * lead) | kAsciiZeros);
    p += 8 - lead;
    if (v < 100000000) return p;
    Store8(p, EightDigits(static_cast<uint32_t>(v % 100000000)) | kAsciiZeros);
    return p + 8;
}

// Up to 16 significant digits held in a register, the first in the lowest byte, so the layout
// writes them with whole-block stores and never reads back what it just stored.
struct DigitBlock {
    u128 text;
    char First() const { return static_cast<char>(text); }
    // Writes the digits from index `from` on as 16 bytes at `to` (the caller's room allows it).
    void Copy(char* to, int from, int /*count*/) const {
        u128 part = text >> (8 * from);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, &part, 16);
        } else {
            for (int i = 0; i < 16; ++i) to[i] = static_cast<char>(part >> (8 * i));
        }
    }
};

// Any number of digits in memory, readable 16 bytes past the last.
struct DigitText {
    const char* text;
    char First() const { return text[0]; }
    void Copy(char* to, int from, int count) const {
        for (int i = 0; i < count; i += 16) std::memcpy(to + i, text + from + i, 16);
    }
};

// A value's significant digits (trailing zeros left out of `count`, though the 15 are all
// there) and its decimal exponent.
struct Digits15 {
    DigitBlock digits;
    int count;
    int exponent;
};

// The 15 digits of q in [10^14, 10^15).
[[gnu::always_inline]] inline Digits15 Split15(uint64_t q, int exponent) {
    uint64_t hi = EightDigits(static_cast<uint32_t>(q / 100000000));  // 7 digits and a leading 0
    uint64_t lo = EightDigits(static_cast<uint32_t>(q % 100000000));
    // A zero digit is a zero byte, so the zero bytes at the top of a word count the trailing zeros.
    auto topZeros = [](uint64_t w) {
        return static_cast<int>(static_cast<unsigned>(std::countl_zero(w)) / 8);
    };
    int count = lo != 0 ? 15 - topZeros(lo) : 7 - topZeros(hi);
    uint64_t first = (hi >> 8 | lo << 56) | kAsciiZeros;
    uint64_t second = lo >> 8 | kAsciiZeros;
    return {{static_cast<u128>(second) << 64 | first}, count, exponent};
}

// Exactly rounded 15 digits of a normal |value| = m * 2^k, for the values the fast path leaves
// (`e` is its guess of the exponent). False outside the range the 128-bit products cover (the
// caller then converts exactly).
[[gnu::noinline]] bool WideDigits15(uint64_t m, int k, int e, Digits15& out) {
    // The first guess of the exponent may be one off (the powers of ten are not all exact).
    for (int attempt = 0; attempt < 3; ++attempt) {
        int shift = 14 - e;
        uint64_t q;
        bool up;
        if (shift >= 0) {
            if (shift > 27) return false;
            u128 scaled = static_cast<u128>(m) * kPow5[shift];
            int right = -(k + shift);  // positive for every normal value below 10^15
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
        out = Split15(q, e);
        return true;
    }
    return false;
}

// The 15 significant digits of a normal |value| in exact integer arithmetic: value = m * 2^k,
// scaled by 10^(14 - e) into [10^14, 10^15) and rounded half to even, as the C library's exact
// conversion does. False where the caller must convert exactly.
[[gnu::always_inline]] inline bool FastDigits15(double magnitude, Digits15& out) {
    uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    int k = biased - 1075;
    // floor(log10(2^b)) by a fixed-point multiply, then one comparison to land on the exponent.
    int e = ((biased - 1023) * 78913) >> 18;
    // Branch-free; e + 31 is in range here.
    if (e >= -30 && e < 40)
        e += magnitude >= kNear10[static_cast<size_t>(e + 31)];  // NOLINT(bugprone-misplaced-widening-cast)
    int shift = 14 - e;
    int right = -(k + shift);
    // Every value from about 1e-11 to 1e15: m * 5^shift, whose low `right` bits (fewer than 64)
    // are the part rounded away.
    if (static_cast<unsigned>(shift) <= 27 && static_cast<unsigned>(right - 1) < 63) [[likely]] {
        u128 scaled = static_cast<u128>(m) * kPow5[shift];
        auto lo = static_cast<uint64_t>(scaled);
        auto hi = static_cast<uint64_t>(scaled >> 64);
        uint64_t q = hi << (64 - right) | lo >> right;
        uint64_t rest = lo << (64 - right);  // the dropped bits, from the top: half is 2^63
        if (q >= kPow10[14] && q < kPow10[15] - 1) [[likely]] {
            q += (rest | (q & 1)) > (1ull << 63);  // above half, or half and odd
            out = Split15(q, e);
            return true;
        }
    }
    return WideDigits15(m, k, e, out);
}

// The most digits ExactDigits gives (what its buffer holds).
constexpr int kExactDigitsMax = 64;

// The digits of |value| rounded to `precision` significant digits by the C library's exact
// conversion, and the decimal exponent; returns the digit count without trailing zeros.
int ExactDigits(double value, int precision, char* digits, int& exponent) {
    char buf[kExactDigitsMax];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[n++] = *p;
    exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
}

// What the fast path leaves (subnormals, the widest exponents), by the exact conversion.
[[gnu::noinline]] Digits15 ExactDigits15(double value) {
    Digits15 out;
    char text[kExactDigitsMax + 16] = {};
    out.count = ExactDigits(value, 15, text, out.exponent);
    out.digits.text = 0;
    for (int i = 15; i >= 0; --i)
        out.digits.text = out.digits.text << 8 | static_cast<unsigned char>(text[i]);
    return out;
}

// 15 significant digits of a nonzero finite value.
[[gnu::always_inline]] inline Digits15 SignificantDigits15(double value) {
    double magnitude = std::fabs(value);
    Digits15 out;
    if (magnitude >= DBL_MIN && FastDigits15(magnitude, out)) [[likely]]
        return out;
    return ExactDigits15(value);
}

// The general form of the value whose `n` significant digits and exponent are given, with the
// invariant '-' and '.'; returns the end. The room at `p` allows the digits' block stores.
template <class Digits>
[[gnu::always_inline]] inline char* Layout(char* p, bool negative, const Digits& digits, int n, int exponent,
                                           int precision) {
    *p = '-';
    p += negative;  // signs alternate at random in real data, so no branch
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            std::memcpy(p, "0.000000", 8);
            p += 1 - exponent;
            digits.Copy(p, 0, n);
            return p + n;
        }
        int intDigits = exponent + 1;
        digits.Copy(p, 0, n);
        if (n <= intDigits) {
            for (int i = n; i < intDigits; ++i) p[i] = '0';
            return p + intDigits;
        }
        p[intDigits] = '.';
        digits.Copy(p + intDigits + 1, intDigits, n - intDigits);
        return p + n + 1;
    }
    *p++ = digits.First();
    if (n > 1) {
        *p++ = '.';
        digits.Copy(p, 1, n - 1);
        p += n - 1;
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
    *p++ = static_cast<char>('0' + (e / 10) % 10);
    *p++ = static_cast<char>('0' + e % 10);
    return p;
}

std::string Special(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The invariant text with the culture's sign and separator.
std::string Localize(std::string text, const Culture& culture) {
    if (culture.negativeSign == "-" && culture.decimalSeparator == ".") return text;
    size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, culture.decimalSeparator);
    if (text[0] == '-') text.replace(0, 1, culture.negativeSign);
    return text;
}

}  // namespace

char* WriteDouble(char* p, double value) {
    if (!std::isfinite(value)) [[unlikely]] {
        std::string special = Special(value);
        std::memcpy(p, special.data(), special.size());
        return p + special.size();
    }
    if (value == 0) {
        *p = '0';
        return p + 1;
    }
    double magnitude = std::fabs(value);
    if (magnitude < 1e15) {
        auto whole = static_cast<uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {  // all its digits, no rounding
            *p = '-';
            return WriteInteger(p + (value < 0), whole);
        }
    }
    Digits15 d = SignificantDigits15(value);
    return Layout(p, value < 0, d.digits, d.count, d.exponent, 15);
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

std::string General(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value);
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    std::string text;
    if (precision == 15) {
        char buf[kDoubleTextRoom];
        text.assign(buf, WriteDouble(buf, value));
    } else {
        char digits[kExactDigitsMax + 16] = {};
        int exponent = 0;
        int n = ExactDigits(value, precision, digits, exponent);
        text.resize(static_cast<size_t>(precision) + static_cast<size_t>(n) + 48);
        char* end = Layout(text.data(), value < 0, DigitText{digits}, n, exponent, precision);
        text.resize(static_cast<size_t>(end - text.data()));
    }
    return Localize(std::move(text), culture);
}

std::string Fixed(double value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value);
    if (decimals < 0) decimals = 0;
    std::string kept = "0";
    if (value != 0) {
        Digits15 significant = SignificantDigits15(value);
        int exponent = significant.exponent;
        char buf[16];
        significant.digits.Copy(buf, 0, 15);
        std::string digits(buf, 15);
        int k = exponent + decimals + 1;  // digits kept before the rounding digit
        if (k >= 0) {
            std::string whole = digits.substr(0, static_cast<size_t>(std::min<int>(k, 15)));
            if (k > 15) whole.append(static_cast<size_t>(k - 15), '0');
            bool up = k < 15 && digits[static_cast<size_t>(k)] >= '5';
            if (whole.empty()) whole.push_back('0');
            if (up) {
                int i = static_cast<int>(whole.size()) - 1;
                for (; i >= 0; --i) {
                    if (whole[static_cast<size_t>(i)] == '9') {
                        whole[static_cast<size_t>(i)] = '0';
                    } else {
                        ++whole[static_cast<size_t>(i)];
                        break;
                    }
                }
                if (i < 0) whole.insert(whole.begin(), '1');
            }
            kept = whole;
        }
    }
    // `kept` holds the value times 10^decimals as an integer.
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !zero) out += culture.negativeSign;
    size_t intLen = kept.size() - static_cast<size_t>(decimals);
    out.append(kept, 0, intLen);
    if (decimals > 0) {
        out += culture.decimalSeparator;
        out.append(kept, intLen, std::string::npos);
    }
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

namespace {
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one unit
}
}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

std::string Utf16Prefix(std::string_view utf8, size_t units) {
    size_t used = 0, i = 0;
    while (i < utf8.size()) {
        size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        size_t cost = len == 4 ? 2 : 1;
        if (used + cost > units || i + len > utf8.size()) break;
        used += cost;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

}  // namespace Platform::Format
