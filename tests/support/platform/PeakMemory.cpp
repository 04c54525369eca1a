#include "tests/support/platform/PeakMemory.h"

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

PeakMemory::PeakMemory() {
    GiveBackFreeMemory();
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the high-water mark back to the current resident size
    reset.flush();
    usable = static_cast<bool>(reset);
    start = StatusBytes("VmRSS");
    usable = usable && start > 0;
}

int64_t PeakMemory::RiseBytes() const {
    return StatusBytes("VmHWM") - start;
}

int64_t PeakMemory::StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) != 0 || line.size() <= length || line[length] != ':') continue;
        return std::stoll(line.substr(length + 1)) * 1024;  // "VmHWM:   13532 kB"
    }
    return -1;
}

void PeakMemory::GiveBackFreeMemory() {
    // Large blocks always get pages of their own, which go back to the system when freed: the
    // allocator would otherwise raise this bound as large blocks come and go, and keep what
    // later large blocks free resident, so that the measure showed its history.
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
    (void)fixed;
    malloc_trim(0);
}
