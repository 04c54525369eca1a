/*
 * Hands out increasing ids from 1; relaxed order suffices for uniqueness across threads.
 */
#include "platform/core/Delegate.h"

#include <atomic>

namespace Platform::detail {

uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Platform::detail
