// Cooperative cancellation: a source that is cancelled once, and the tokens it hands out,
// which work polls or registers callbacks on. All of it may be used from any thread.
//
//   Platform::CancellationTokenSource cts;
//   auto task = Platform::Task<>::Delay(5000, cts.Token());
//   cts.Cancel();                           // the delay ends as cancelled
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

namespace detail {
struct CancellationState;
}

// Undoes one Register. Dispose is idempotent; letting the object go does not unregister.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> s, uint64_t i)
        : state(std::move(s)), id(i) {}
    std::weak_ptr<detail::CancellationState> state;
    uint64_t id = 0;
};

class CancellationToken {
public:
    // The token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(state); }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // The callback runs once, on the thread that cancels, or at once (on this thread) when
    // cancellation was already requested. A token that cannot be cancelled never calls it.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& o) const { return state == o.state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    // Requests cancellation once and runs the registered callbacks on this thread, newest first.
    // When callbacks throw, all still run and the first error is rethrown afterwards.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state;
};

}  // namespace Platform
