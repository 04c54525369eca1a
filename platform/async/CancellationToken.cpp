/*
 * Implements cancellation around one state object shared by a source and its tokens. Register adds
 * a callback under the lock, Dispose removes it, and Cancel sets the flag and takes the whole list
 * in one locked step. Callbacks run outside the lock, so they may use the same token or source.
 */
#include "platform/async/CancellationToken.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Platform {

namespace detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    // Ids start at 1, so the 0 of an empty registration matches no callback.
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

void CancellationTokenRegistration::Dispose() {
    // A registration holds the state weakly; once that is gone, or after an earlier Dispose,
    // nothing is left to remove.
    auto s = state.lock();
    state.reset();
    if (!s) return;
    // Declared before the guard, so destroyed after the unlock: destroying captured objects may
    // call back into this state, and the mutex is not recursive.
    std::function<void()> dropped;  // destroyed off the lock
    std::lock_guard l(s->lock);
    for (auto it = s->callbacks.begin(); it != s->callbacks.end(); ++it) {
        if (it->first == id) {
            dropped = std::move(it->second);
            s->callbacks.erase(it);
            break;
        }
    }
}

bool CancellationToken::IsCancellationRequested() const {
    return state && state->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state || !callback) return {};
    {
        std::lock_guard l(state->lock);
        // Checked under the lock that Cancel holds while setting the flag, so a callback is either
        // in the list Cancel takes or run below, never lost.
        if (!state->cancelled.load(std::memory_order_acquire)) {
            uint64_t id = state->nextId++;
            state->callbacks.emplace_back(id, std::move(callback));
            return CancellationTokenRegistration(state, id);
        }
    }
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state(std::make_shared<detail::CancellationState>()) {}

CancellationToken CancellationTokenSource::Token() const {
    return CancellationToken(state);
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state->cancelled.load(std::memory_order_acquire);
}

void CancellationTokenSource::Cancel() {
    std::vector<std::pair<uint64_t, std::function<void()>>> run;
    {
        std::lock_guard l(state->lock);
        // A second Cancel returns at once, possibly while the first is still running callbacks on
        // another thread.
        if (state->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        // Once the list is taken, Dispose finds nothing to remove and does not stop a callback
        // that is still to run.
        run.swap(state->callbacks);
    }
    std::exception_ptr first;
    // Callbacks registered as A, B, C run as C, B, A. If C and A both throw, C's error is the one
    // rethrown.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        try {
            it->second();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Platform
