// The platform's text-to-value converters, by type and culture, as the engine's type converters
// read text: integers in the integer style (white space, a leading sign; "0x" or "#" for hex),
// floating values in the float style (decimal separator of the culture, exponent), decimals in the
// number style (group separators allowed). A text that is no number of the type raises
// FormatException; a number outside the type's range raises OverflowException.
//
//   int v = Platform::TextConverter<int32_t>::FromString("42", Platform::Culture::Current());
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Culture.h"
#include "platform/core/Decimal.h"

namespace Platform {

namespace detail {
// The value's magnitude and sign; OverflowException beyond 64 bits of magnitude.
void ParseIntegerText(std::string_view text, const Culture& culture, const char* typeName, bool& negative,
                      uint64_t& magnitude);
double ParseFloatingText(std::string_view text, const Culture& culture, const char* typeName, bool single);
Decimal ParseDecimalText(std::string_view text, const Culture& culture);
[[noreturn]] void ThrowOverflow(const char* typeName);
}  // namespace detail

template <class T, class = void>
struct TextConverter {
    static constexpr bool exists = false;
};

template <class T>
struct TextConverter<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool exists = true;
    static T FromString(std::string_view text, const Culture& culture) {
        bool negative = false;
        uint64_t magnitude = 0;
        detail::ParseIntegerText(text, culture, TypeName(), negative, magnitude);
        if constexpr (std::is_signed_v<T>) {
            uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1
                                      : static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (magnitude > limit) detail::ThrowOverflow(TypeName());
            return negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
        } else {
            if ((negative && magnitude != 0) || magnitude > std::numeric_limits<T>::max())
                detail::ThrowOverflow(TypeName());
            return static_cast<T>(magnitude);
        }
    }
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, int8_t>)
            return "SByte";
        else if constexpr (std::is_same_v<T, uint8_t>)
            return "Byte";
        else if constexpr (std::is_same_v<T, int16_t>)
            return "Int16";
        else if constexpr (std::is_same_v<T, uint16_t>)
            return "UInt16";
        else if constexpr (std::is_same_v<T, int32_t>)
            return "Int32";
        else if constexpr (std::is_same_v<T, uint32_t>)
            return "UInt32";
        else if constexpr (std::is_same_v<T, int64_t>)
            return "Int64";
        else
            return "UInt64";
    }
};

template <class T>
struct TextConverter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool exists = true;
    static T FromString(std::string_view text, const Culture& culture) {
        bool single = std::is_same_v<T, float>;
        return static_cast<T>(detail::ParseFloatingText(text, culture, single ? "Single" : "Double", single));
    }
};

template <>
struct TextConverter<Decimal> {
    static constexpr bool exists = true;
    static Decimal FromString(std::string_view text, const Culture& culture) {
        return detail::ParseDecimalText(text, culture);
    }
};

// Text converts to itself.
template <>
struct TextConverter<std::string> {
    static constexpr bool exists = true;
    static std::string FromString(std::string_view text, const Culture&) { return std::string(text); }
};

}  // namespace Platform
