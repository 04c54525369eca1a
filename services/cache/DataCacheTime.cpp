/*
 * Supplies the cache's clock readings, plain or shifted by a duration, and names for the time
 * units. Every overload ends in the same clock call, so expiry times and later checks share one
 * time base.
 */
#include "services/cache/DataCacheTime.h"

#include "platform/core/Clock.h"

namespace Pelnor::Services::DevTools::Cache {

std::string ToString(TIME_UNIT unit) {
    switch (unit) {
        case TIME_UNIT::Milliseconds:
            return "Milliseconds";
        case TIME_UNIT::Seconds:
            return "Seconds";
        case TIME_UNIT::Minutes:
            return "Minutes";
        case TIME_UNIT::Hours:
            return "Hours";
        case TIME_UNIT::Days:
            return "Days";
        case TIME_UNIT::Months:
            return "Months";
    }
    // A value outside the named units prints as its number, so a cast from 5 gives "5".
    return std::to_string(static_cast<int64_t>(unit));
}

int64_t DataCacheTime::GetTimeStamp() {
    return Platform::Clock::UtcNowMs();
}

int64_t DataCacheTime::GetTimeStamp(int32_t duration, TIME_UNIT timeUnit) {
    // A 32-bit count times the largest unit stays well inside 64 bits.
    return GetTimeStamp(static_cast<int64_t>(timeUnit) * static_cast<int64_t>(duration));
}

int64_t DataCacheTime::GetTimeStamp(int64_t offset) {
    return offset + GetTimeStamp();
}

// A double holds whole numbers exactly up to 2^53, so present-day millisecond stamps lose nothing.
double DataCacheTime::GetOldTimeStamp() {
    return static_cast<double>(GetTimeStamp());
}

}  // namespace Pelnor::Services::DevTools::Cache
