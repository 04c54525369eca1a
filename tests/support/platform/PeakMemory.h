// The rise of this process's resident memory over a stretch of code, from the kernel's own
// high-water mark, so every allocator and library counts (Linux: /proc/self/clear_refs resets the
// mark, /proc/self/status reports it).
//
//   PeakMemory peak;                 // the mark starts again at what is resident now
//   ... download a large answer ...
//   EXPECT_LT(peak.RiseBytes(), 3 * answerBytes);
#pragma once
#include <cstdint>

class PeakMemory {
public:
    PeakMemory();

    // False when the kernel would not reset the mark: RiseBytes then means nothing.
    bool Usable() const { return usable; }
    // The highest resident size since the start, less the size at the start.
    int64_t RiseBytes() const;

    // "VmRSS" or "VmHWM" of this process in bytes; -1 when it cannot be read.
    static int64_t StatusBytes(const char* field);
    // Hands the allocator's free pages back to the system, so that memory freed by an earlier
    // measure is not reused unseen by the next.
    static void GiveBackFreeMemory();

private:
    bool usable = false;
    int64_t start = 0;
};
