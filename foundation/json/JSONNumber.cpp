/*
 * Reads and writes the text of JSON numbers. `TryParse` first tries `TryParsePlain`; only when
 * that refuses does `ParseSlow` rewrite the text into a form `std::from_chars` accepts and parse
 * it again. Writing goes through `FormatText`, which `AppendText` and, through it, `Value` rely
 * on.
 */
#include "foundation/json/JSONNumber.h"

#include <charconv>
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
    // `std::from_chars` takes no leading '+', so that sign is dropped and only '-' is copied.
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
            // Counts integer digits from the first nonzero one, so "1,234" gives 4. Zeros straight
            // after the point count down instead, so "0.001" gives -2.
            if (significant) ++leadingExponent;
        } else if (c == ',' && digits > 0) {
            // Group sizes are not checked: "1,2" reads as 12. A comma before the first digit fails
            // the parse.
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
            // Growth stops once past 99999, so a very long exponent cannot overflow; its digits
            // still go into `clean`.
            if (exp < 100000) exp = exp * 10 + (text[i] - '0');
        }
        if (expDigits == 0) return false;
        leadingExponent += expNegative ? -exp : exp;
    }
    if (i != text.size()) return false;
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ptr != clean.data() + clean.size()) return false;
    // `from_chars` leaves `value` alone here, so the estimate decides: "1e400" gives 1 + 400 = 401
    // and infinity, "1e-400" gives -399 and zero. The sign is kept, even on zero.
    if (result.ec == std::errc::result_out_of_range) {
        double magnitude =
            (significant && leadingExponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -magnitude : magnitude;
    }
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
    double parsed = 0;
    // A refused text may still have written a partial result, as "1,234" gives 1, so the attempt
    // goes to a local.
    if (TryParsePlain(text, parsed)) {
        value = parsed;
        return true;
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
    // NaN compares unequal even to itself, so only the identity test above makes a NaN node equal
    // to itself.
    return number != nullptr && number->m_Data == m_Data;
}

}  // namespace Pelnor::Libs::JSON
