/*
 * Draws bounded integers from one generator; a range with at most one value returns early and
 * leaves the generator's state alone.
 */
#include "platform/core/SystemRandom.h"

#include "platform/core/Exceptions.h"

namespace Platform {

int32_t SystemRandom::Next(int32_t maxValue) {
    if (maxValue < 0) throw ArgumentOutOfRangeException("maxValue", "'maxValue' must be greater than zero.");
    if (maxValue <= 1) return 0;
    std::uniform_int_distribution<int32_t> d(0, maxValue - 1);
    return d(gen);
}

int32_t SystemRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue)
        throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
    if (minValue == maxValue) return minValue;
    // The distribution includes both ends, so the exclusive maximum drops by one: (3, 7) draws 3
    // to 6.
    std::uniform_int_distribution<int64_t> d(minValue, static_cast<int64_t>(maxValue) - 1);
    return static_cast<int32_t>(d(gen));
}

}  // namespace Platform
