// Wall-clock "now" in UTC milliseconds since the Unix epoch. Tests pin it with ManualClock so
// expiry and dates are deterministic. Safe from any thread.
#pragma once
#include <cstdint>

namespace Platform {

class Clock {
public:
    static int64_t UtcNowMs();
    // Pins "now" to a value (tests); Reset returns to the system clock.
    static void SetManual(int64_t utcMs);
    static void AdvanceMs(int64_t ms);
    static void Reset();
    static bool IsManual();
};

// Pins the clock for a scope.
class ManualClock {
public:
    explicit ManualClock(int64_t startUtcMs = 1767225600000);  // 2026-01-01T00:00:00Z
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    void AdvanceMs(int64_t ms) { Clock::AdvanceMs(ms); }
    void Set(int64_t utcMs) { Clock::SetManual(utcMs); }
    int64_t Now() const { return Clock::UtcNowMs(); }
};

}  // namespace Platform
