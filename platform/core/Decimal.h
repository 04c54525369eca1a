// A 128-bit decimal floating value as the platform's `decimal`: up to 28-29 significant digits
// with a scale of 0 to 28, range +-79228162514264337593543950335.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Culture.h"

namespace Platform {

class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(int64_t v)
        : mantissa(v < 0 ? -static_cast<__int128>(v) : v), negative(v < 0) {}  // NOLINT
    // From a mantissa and a scale (value = mantissa / 10^scale); out of range throws OverflowException.
    static Decimal FromParts(unsigned __int128 mantissa, int scale, bool negative);
    static Decimal MaxValue();
    static Decimal MinValue();

    double ToDouble() const;
    std::string ToString(const Culture& culture = Culture::Current()) const;
    bool operator==(const Decimal& o) const;

    static constexpr unsigned __int128 kMaxMantissa =
        (static_cast<unsigned __int128>(0xFFFFFFFFu) << 64) | 0xFFFFFFFFFFFFFFFFull;  // 2^96 - 1

private:
    unsigned __int128 mantissa = 0;
    int scale = 0;
    bool negative = false;
};

}  // namespace Platform
