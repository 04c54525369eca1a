// Text to a value of a requested type through the platform's converter for that type, in the
// current culture. Parse lets the converter's errors reach the caller; TryParse answers false for
// a text that is no number of the type, and saturates a number out of the type's range to its
// minimum (text starting with "-") or maximum.
//
//   int32_t n = 0;
//   StringExtensions::TryParse<int32_t>("99999999999", n);  // true, n == INT32_MAX
#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Converters.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions::StringExtensions {

namespace detail {
template <class T>
T Limit(bool minimum) {
    if constexpr (std::is_arithmetic_v<T>)
        return minimum ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    else if constexpr (std::is_same_v<T, Platform::Decimal>)
        return minimum ? Platform::Decimal::MinValue() : Platform::Decimal::MaxValue();
    else
        return T{};  // no limits: the default
}
}  // namespace detail

template <class T>
T Parse(std::string_view input) {
    if constexpr (!Platform::TextConverter<T>::exists) {
        return T{};
    } else {
        try {
            return Platform::TextConverter<T>::FromString(input, Platform::Culture::Current());
        } catch (const Platform::NotSupportedException&) {
            return T{};
        }
    }
}

template <class T>
bool TryParse(std::string_view input, T& result) {
    result = T{};
    if constexpr (!Platform::TextConverter<T>::exists) {
        return false;
    } else {
        try {
            result = Platform::TextConverter<T>::FromString(input, Platform::Culture::Current());
            return true;
        } catch (const Platform::OverflowException&) {
            result = detail::Limit<T>(!input.empty() && input.front() == '-');
            return true;
        } catch (const std::exception&) {
            result = T{};
            return false;
        }
    }
}

}  // namespace Pelnor::Tools::Extensions::StringExtensions
