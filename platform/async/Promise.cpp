/*
 * Names promise states as text and keeps the process-wide hook for rejections that reach Done()
 * unhandled, falling back to stderr while no hook is set.
 */
#include "platform/async/Promise.h"

#include <cstdio>

namespace Platform {

std::string ToString(PromiseState state) {
    switch (state) {
        case PromiseState::Pending:
            return "Pending";
        case PromiseState::Rejected:
            return "Rejected";
        case PromiseState::Resolved:
            return "Resolved";
    }
    return std::to_string(static_cast<int32_t>(state));
}

namespace Promises {

namespace {
std::mutex hookLock;
std::function<void(std::exception_ptr)>& Hook() {
    static std::function<void(std::exception_ptr)> hook;
    return hook;
}
}  // namespace

void SetUnhandledRejectionHook(std::function<void(std::exception_ptr)> hook) {
    std::lock_guard l(hookLock);
    // An empty function brings the stderr output back.
    Hook() = std::move(hook);
}

void ReportUnhandledRejection(const std::exception_ptr& error) {
    // The hook is copied under the lock and called after it is released, so it may itself call
    // SetUnhandledRejectionHook without deadlocking.
    std::function<void(std::exception_ptr)> hook;
    {
        std::lock_guard l(hookLock);
        hook = Hook();
    }
    if (hook) {
        hook(error);
    } else {
        std::fprintf(stderr, "Unhandled promise rejection: %s\n", DescribeException(error).c_str());
    }
}

}  // namespace Promises
}  // namespace Platform
