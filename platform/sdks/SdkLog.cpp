/*
 * One process-wide sink, guarded by a mutex, receives the debug lines.
 */
#include "platform/sdks/SdkLog.h"

#include <mutex>

namespace Platform::Sdks {

namespace {
std::mutex lock;
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void SetDebugSink(std::function<void(const std::string&)> sink) {
    std::lock_guard l(lock);
    Sink() = std::move(sink);
}

void Debug(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        // Only the copy is made under the lock, so a sink may itself call Debug or SetDebugSink
        // without deadlocking.
        std::lock_guard l(lock);
        sink = Sink();
    }
    if (sink) sink(line);
}

}  // namespace Platform::Sdks
