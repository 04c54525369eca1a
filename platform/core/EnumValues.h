// The values of an enumeration in ascending numeric order, for code that walks an enum's values.
// An enumeration opts in once, next to its declaration:
//   PLATFORM_ENUM_VALUES(Ns::Color, Ns::Color::Red, Ns::Color::Green);
#pragma once
#include <algorithm>
#include <vector>

namespace Platform {

template <class T>
struct EnumValues;  // specialised by PLATFORM_ENUM_VALUES

#define PLATFORM_ENUM_VALUES(Type, ...)                  \
    template <>                                          \
    struct Platform::EnumValues<Type> {                  \
        static const std::vector<Type>& Get() {          \
            static const std::vector<Type> values = [] { \
                std::vector<Type> v{__VA_ARGS__};        \
                std::sort(v.begin(), v.end());           \
                return v;                                \
            }();                                         \
            return values;                               \
        }                                                \
    }

}  // namespace Platform
