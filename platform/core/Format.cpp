#include "platform/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Platform::Format {

namespace {

// The value's significant digits (no dot, no sign) and its decimal exponent, rounded to
// `digits` significant digits.
void Digits(double value, int digits, std::string& out, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
    out.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') out.push_back(*p);
    exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

std::string Special(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string General(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value);
    if (value == 0) return "0";
    if (precision < 1) precision = 1;
    std::string digits;
    int exponent = 0;
    Digits(value, precision, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (value < 0) out += culture.negativeSign;
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            out += "0";
            out += culture.decimalSeparator;
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            size_t intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, intDigits);
                out += culture.decimalSeparator;
                out.append(digits, intDigits, std::string::npos);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += culture.decimalSeparator;
            out.append(digits, 1, std::string::npos);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    }
    return out;
}

std::string Fixed(double value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value);
    if (decimals < 0) decimals = 0;
    std::string kept = "0";
    if (value != 0) {
        std::string digits;
        int exponent = 0;
        Digits(value, 15, digits, exponent);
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
