/*
 * Returns system time, or a pinned value shared by all threads, chosen by an atomic flag on each
 * read.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace Platform {

namespace {
std::atomic<bool> manual{false};
std::atomic<int64_t> manualNow{0};
}  // namespace

int64_t Clock::UtcNowMs() {
    if (manual.load(std::memory_order_acquire)) return manualNow.load(std::memory_order_acquire);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::SetManual(int64_t utcMs) {
    // The value goes in before the flag, so a reader that sees the flag set also sees this value
    // or a later one.
    manualNow.store(utcMs, std::memory_order_release);
    manual.store(true, std::memory_order_release);
}

void Clock::AdvanceMs(int64_t ms) {
    // Shows only while the clock is pinned; SetManual overwrites it.
    manualNow.fetch_add(ms, std::memory_order_acq_rel);
}
void Clock::Reset() {
    manual.store(false, std::memory_order_release);
}
bool Clock::IsManual() {
    return manual.load(std::memory_order_acquire);
}

ManualClock::ManualClock(int64_t startUtcMs) {
    Clock::SetManual(startUtcMs);
}
ManualClock::~ManualClock() {
    Clock::Reset();
}

}  // namespace Platform
