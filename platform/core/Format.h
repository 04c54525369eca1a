// The platform's text forms of values, written in one place so every subsystem prints alike:
// bools as "True"/"False", floats with 7 significant digits, doubles with 15, fixed-point forms
// rounded half away from zero ("F4" of 0.15625 is "0.1563"), and ASCII-only case changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Culture.h"

namespace Platform::Format {

std::string Bool(bool value);  // "True" / "False"

// General form ("G<precision>"): fixed notation unless the exponent is -5 or below, or at least the
// precision, then "1E+15" / "1E-05"; trailing zeros dropped.
std::string General(double value, int precision, const Culture& culture = Culture::Current());
inline std::string Single(float value, const Culture& culture = Culture::Current()) {
    return General(value, 7, culture);
}
inline std::string Double(double value, const Culture& culture = Culture::Current()) {
    return General(value, 15, culture);
}

// The "G15" text of `value` with the invariant '-' and '.' (NaN and the infinities as General
// writes them), written at `p` without allocating; returns the end. `p` needs kDoubleTextRoom
// bytes: the text is copied in whole blocks past its end.
inline constexpr size_t kDoubleTextRoom = 48;
char* WriteDouble(char* p, double value);

// Fixed-point with `decimals` digits ("F<decimals>"), rounded half away from zero on the value's
// 15 significant digits.
std::string Fixed(double value, int decimals, const Culture& culture = Culture::Current());

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Length in UTF-16 code units, as the platform counts text.
size_t Utf16Length(std::string_view utf8);
// The first `units` UTF-16 code units of the text, never splitting a UTF-8 sequence.
std::string Utf16Prefix(std::string_view utf8, size_t units);

// The platform's default text of a value: numbers and bools as above, text as itself, and any
// type with a ToString() member through it.
template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return Bool(value);
    else if constexpr (std::is_same_v<T, float>)
        return Single(value);
    else if constexpr (std::is_floating_point_v<T>)
        return Double(static_cast<double>(value));
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (requires { value.ToString(); })
        return value.ToString();
    else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { ToString(value); })
            return ToString(value);
        else
            return std::to_string(static_cast<long long>(value));
    } else
        return {};
}

}  // namespace Platform::Format
