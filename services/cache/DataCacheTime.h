// Durations and time stamps shared by the data cache's two layers: UTC milliseconds since
// 1970-01-01, from the platform clock (replaceable in tests).
//
//   int64_t expiry = DataCacheTime::GetTimeStamp(10, TIME_UNIT::Minutes);   // now + 10 min
//
// Callable from any thread.
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::Services::DevTools::Cache {

// Millisecond multipliers of a duration (count x unit).
enum class TIME_UNIT : int64_t {
    Milliseconds = 1,
    Seconds = 1000,
    Minutes = 60000,
    Hours = 3600000,
    Days = 86400000,
    Months = 2592000000,  // 30 days
};
std::string ToString(TIME_UNIT unit);

class DataCacheTime {
public:
    static int64_t GetTimeStamp();
    static int64_t GetTimeStamp(int32_t duration, TIME_UNIT timeUnit);  // now + duration x unit
    static int64_t GetTimeStamp(int64_t offset);                        // now + offset
    static double GetOldTimeStamp();
};

}  // namespace Pelnor::Services::DevTools::Cache
