// foundation/json/JSONNumber.h
// A JSON number node: a double, written in the general 15-significant-digit form with the
// invariant separator ("0.333333333333333", "1E+15", "1E-05"), whatever the current culture, so
// JSON text always reads back as the same value.
#pragma once
#include <charconv>
#include <string_view>

#include "foundation/json/JSONNode.h"
#include "platform/core/Format.h"

namespace Pelnor::Libs::JSON {

class JSONNumber : public JSONNode {
public:
    explicit JSONNumber(double aData) noexcept : JSONNode(detail::Kind::Number), m_Data(aData) {}
    std::string Value() const override;
    double AsDouble() override { return m_Data; }
    double Data() const noexcept { return m_Data; }
    bool EqualsNode(const JSONNode* other) const override;
    bool EqualsNumber(double value) const override { return value == m_Data; }
    size_t GetHashCode() const override { return std::hash<double>()(m_Data); }

    // The number's text ("G15", invariant) appended to `out`, or written at `p` (at most
    // kMaxText bytes; returns the end).
    static void AppendText(std::string& out, double value);
    static constexpr size_t kMaxText = Platform::Format::kDoubleTextRoom;
    static char* FormatText(char* p, double value);
    // Reads a number the way the parser reads unquoted tokens (invariant culture: sign, digits
    // with ',' group separators, '.', exponent, surrounding white space, NaN and the infinities).
    static bool TryParse(std::string_view text, double& value);
    // The common case of TryParse on its own: a plain number ("-12.5e3", ".5"), nothing around it.
    // False for every other text, which TryParse may still read.
    static bool TryParsePlain(std::string_view text, double& value) noexcept {
        const char* b = text.data();
        const char* e = b + text.size();
        const char* first = b + (b < e && *b == '-');
        if (first < e && (static_cast<unsigned>(*first - '0') < 10 || *first == '.')) {
            auto result = std::from_chars(b, e, value);
            return result.ptr == e && result.ec == std::errc();
        }
        return false;
    }

private:
    double m_Data;
};

}  // namespace Pelnor::Libs::JSON
