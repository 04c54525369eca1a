// Where an awaiting coroutine continues: on the main thread when it awaited there (through
// the main-thread queue the host drains once a frame), on a worker otherwise, or inline on the
// completing thread when the caller asked for no context. Used by the awaiters of Task and
// Promise; not meant for callers.
#pragma once
#include <coroutine>
#include <memory>
#include <utility>

namespace Platform::detail {

enum class ResumeOn { MainThread, Worker, Inline };

// The context of the calling thread: MainThread on the main thread, Worker elsewhere.
ResumeOn CurrentContext();

// A suspended coroutine waiting to be resumed once. When the last reference goes without a
// resume (a queue was cleared, a promise was never settled), the frame is destroyed, so its
// locals are released rather than leaked.
class SuspendedCoroutine {
public:
    explicit SuspendedCoroutine(std::coroutine_handle<> h) : handle(h) {}
    ~SuspendedCoroutine() {
        if (handle) handle.destroy();
    }
    SuspendedCoroutine(const SuspendedCoroutine&) = delete;
    SuspendedCoroutine& operator=(const SuspendedCoroutine&) = delete;

    void Resume() {
        if (auto h = std::exchange(handle, {})) h.resume();
    }
    // Gives up ownership: the caller resumes the coroutine itself.
    void Release() { handle = {}; }

private:
    std::coroutine_handle<> handle;
};

void ResumeIn(ResumeOn where, const std::shared_ptr<SuspendedCoroutine>& coroutine);

// Hands `h` to a continuation list through `add(continuation)`, which answers false when the
// awaited thing completed meanwhile; the coroutine then goes on at once (returns false).
template <class Add>
bool SuspendUntil(std::coroutine_handle<> h, ResumeOn where, Add&& add) {
    auto suspended = std::make_shared<SuspendedCoroutine>(h);
    if (add([suspended, where] { ResumeIn(where, suspended); })) return true;
    suspended->Release();
    return false;
}

}  // namespace Platform::detail
