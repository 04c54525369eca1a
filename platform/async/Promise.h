// Promises: a value that arrives later, or the error that stopped it. A promise is settled
// once, from any thread; handlers run on the thread that settles it, or at once on the calling
// thread when it is already settled. Rejections carry a std::exception_ptr, so a handler can
// catch the error as its own type.
//
//   Platform::Promise<std::string> Fetch();
//   Fetch()
//       .Then([](const std::string& body) { return Parse(body); })       // Promise<Node>
//       .Then([](const Node& n) { return Store(n); })                     // a promise: flattened
//       .Catch([](const Platform::TimeoutException& e) { Retry(); })      // only that type
//       .Finally([] { HideSpinner(); })
//       .Done();                                // a rejection left unhandled goes to the hook
//
// A handler that throws rejects the promise it returned. Inside a Task coroutine a promise can
// be awaited (`T v = co_await promise;`); the coroutine resumes on the main thread when it
// awaited there.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Resume.h"
#include "platform/core/Exceptions.h"

namespace Platform {

enum class PromiseState : int32_t { Pending = 0, Rejected = 1, Resolved = 2 };
std::string ToString(PromiseState state);

template <class T = void>
class Promise;

namespace Promises {
// Receives rejections that reached Done() unhandled. The default writes them to stderr; the
// engine or the application replaces it with its log. Callable from any thread.
void SetUnhandledRejectionHook(std::function<void(std::exception_ptr)> hook);
void ReportUnhandledRejection(const std::exception_ptr& error);
}  // namespace Promises

namespace detail {

template <class T>
struct IsPromise : std::false_type {};
template <class T>
struct IsPromise<Promise<T>> : std::true_type {};

template <class R>
struct PromiseResultOf {
    using type = R;
};
template <class U>
struct PromiseResultOf<Promise<U>> {
    using type = U;
};

template <class T>
struct PromiseValue {
    std::optional<T> value;
};
template <>
struct PromiseValue<void> {};

template <class T>
struct PromiseCore : PromiseValue<T> {
    using Handler = std::function<void(const PromiseCore&)>;

    std::mutex lock;
    PromiseState state = PromiseState::Pending;
    std::exception_ptr error;
    std::vector<Handler> handlers;

    PromiseState State() {
        std::lock_guard l(lock);
        return state;
    }

    // Settles under the lock through `set`, then runs the handlers off it. False when the
    // promise was already settled (nothing changes then).
    template <class Set>
    bool Settle(PromiseState to, Set&& set) {
        std::vector<Handler> run;
        {
            std::lock_guard l(lock);
            if (state != PromiseState::Pending) return false;
            set(*this);
            state = to;
            run.swap(handlers);
        }
        for (auto& h : run) h(*this);
        return true;
    }

    // Keeps `h` for the settlement; false when already settled (then `h` is not kept).
    bool AddHandler(Handler h) {
        std::lock_guard l(lock);
        if (state != PromiseState::Pending) return false;
        handlers.push_back(std::move(h));
        return true;
    }

    void OnSettled(Handler h) {
        if (!AddHandler(h)) h(*this);
    }
};

// Calls a handler with the promise's value (or with nothing for Promise<void>).
template <class T, class F>
decltype(auto) InvokeWithValue(F& f, const PromiseCore<T>& core) {
    if constexpr (std::is_void_v<T>) {
        return f();
    } else {
        return f(*core.value);
    }
}

// The parameter type of a one-argument callable (for typed Catch handlers).
template <class F>
struct FirstArg : FirstArg<decltype(&F::operator())> {};
template <class C, class R, class A>
struct FirstArg<R (C::*)(A) const> {
    using type = std::decay_t<A>;
};
template <class C, class R, class A>
struct FirstArg<R (C::*)(A)> {
    using type = std::decay_t<A>;
};
template <class R, class A>
struct FirstArg<R (*)(A)> {
    using type = std::decay_t<A>;
};

}  // namespace detail

template <class T>
class Promise {
public:
    using value_type = T;
    using Core = detail::PromiseCore<T>;

    // A new pending promise.
    Promise() : core(std::make_shared<Core>()) {}

    template <class U = T>
    requires(!std::is_void_v<U>) static Promise Resolved(U value) {
        Promise p;
        p.Resolve(std::move(value));
        return p;
    }
    static Promise Resolved() requires std::is_void_v<T> {
        Promise p;
        p.Resolve();
        return p;
    }
    static Promise Rejected(std::exception_ptr error) {
        Promise p;
        p.Reject(std::move(error));
        return p;
    }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    static Promise Rejected(E error) { return Rejected(std::make_exception_ptr(std::move(error))); }

    // Settling twice is a fault of the caller: InvalidOperationException. TryResolve and
    // TryReject are for racing settlers; they answer whether this call settled the promise.
    template <class U = T>
    requires(!std::is_void_v<U>) void Resolve(U value) const {
        if (!TryResolve(std::move(value))) ThrowSettled();
    }
    void Resolve() const requires std::is_void_v<T> {
        if (!TryResolve()) ThrowSettled();
    }
    void Reject(std::exception_ptr error) const {
        if (!error) throw ArgumentNullException("error");
        if (!TryReject(error)) ThrowSettled();
    }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    void Reject(E error) const { Reject(std::make_exception_ptr(std::move(error))); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TryResolve(U value) const {
        return core->Settle(PromiseState::Resolved, [&](Core& c) { c.value.emplace(std::move(value)); });
    }
    bool TryResolve() const requires std::is_void_v<T> {
        return core->Settle(PromiseState::Resolved, [](Core&) {});
    }
    bool TryReject(const std::exception_ptr& error) const {
        if (!error) throw ArgumentNullException("error");
        return core->Settle(PromiseState::Rejected, [&](Core& c) { c.error = error; });
    }

    PromiseState CurState() const { return core->State(); }
    bool IsPending() const { return CurState() == PromiseState::Pending; }
    bool IsResolved() const { return CurState() == PromiseState::Resolved; }
    bool IsRejected() const { return CurState() == PromiseState::Rejected; }

    // onResolved(value) -> U gives Promise<U>; -> void gives Promise<void>; -> Promise<U> gives
    // Promise<U> that settles as the returned promise does. A rejection passes through.
    template <class F>
    auto Then(F onResolved) const {
        using R = std::decay_t<decltype(detail::InvokeWithValue<T>(std::declval<F&>(),
                                                                   std::declval<const Core&>()))>;
        using Out = typename detail::PromiseResultOf<R>::type;
        Promise<Out> next;
        core->OnSettled([next, f = std::move(onResolved)](const Core& c) mutable {
            if (c.state == PromiseState::Rejected) {
                next.TryReject(c.error);
                return;
            }
            try {
                if constexpr (detail::IsPromise<R>::value) {
                    next.Adopt(detail::InvokeWithValue<T>(f, c));
                } else if constexpr (std::is_void_v<R>) {
                    detail::InvokeWithValue<T>(f, c);
                    next.TryResolve();
                } else {
                    next.TryResolve(detail::InvokeWithValue<T>(f, c));
                }
            } catch (...) {
                next.TryReject(std::current_exception());
            }
        });
        return next;
    }

    // Handles a rejection. onRejected takes either std::exception_ptr (every error) or one
    // exception type by reference (only errors of that type; others pass through). It may
    // return nothing (the result resolves with a default value), a T, or a Promise<T>.
    template <class F>
    Promise Catch(F onRejected) const {
        Promise next;
        core->OnSettled([next, f = std::move(onRejected)](const Core& c) mutable {
            if (c.state == PromiseState::Resolved) {
                next.ForwardValue(c);
                return;
            }
            try {
                if constexpr (std::is_invocable_v<F&, std::exception_ptr>) {
                    next.Recover(f, c.error);
                } else {
                    using E = typename detail::FirstArg<F>::type;
                    try {
                        std::rethrow_exception(c.error);
                    } catch (const E& e) {
                        next.Recover(f, e);
                    } catch (...) {
                        next.TryReject(c.error);
                    }
                }
            } catch (...) {
                next.TryReject(std::current_exception());
            }
        });
        return next;
    }

    // Runs onComplete once the promise settles either way; the result then settles as this
    // promise did, or rejects with onComplete's error when it throws.
    template <class F>
    Promise Finally(F onComplete) const {
        Promise next;
        core->OnSettled([next, f = std::move(onComplete)](const Core& c) mutable {
            try {
                f();
            } catch (...) {
                next.TryReject(std::current_exception());
                return;
            }
            next.SettleAs(c);
        });
        return next;
    }

    // Ends a chain: a rejection that reaches here goes to the unhandled-rejection hook.
    void Done() const {
        core->OnSettled([](const Core& c) {
            if (c.state == PromiseState::Rejected) Promises::ReportUnhandledRejection(c.error);
        });
    }
    template <class F>
    void Done(F onResolved) const {
        Then(std::move(onResolved)).Done();
    }

    // Resolves once every promise has resolved (with their values in list order), or rejects
    // with the first rejection. An empty list resolves at once.
    static auto All(std::vector<Promise> promises) {
        using Out = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
        Promise<Out> all;
        if (promises.empty()) {
            if constexpr (std::is_void_v<T>) {
                all.Resolve();
            } else {
                all.Resolve(std::vector<T>{});
            }
            return all;
        }
        using Slot = std::conditional_t<std::is_void_v<T>, char, T>;
        struct Gather {
            std::mutex lock;
            size_t left = 0;
            std::vector<std::optional<Slot>> values;
        };
        auto gather = std::make_shared<Gather>();
        gather->left = promises.size();
        if constexpr (!std::is_void_v<T>) gather->values.resize(promises.size());
        for (size_t i = 0; i < promises.size(); ++i) {
            promises[i].core->OnSettled([all, gather, i](const Core& c) {
                if (c.state == PromiseState::Rejected) {
                    all.TryReject(c.error);
                    return;
                }
                std::unique_lock l(gather->lock);
                if constexpr (!std::is_void_v<T>) gather->values[i] = *c.value;
                if (--gather->left != 0) return;
                l.unlock();
                if constexpr (std::is_void_v<T>) {
                    all.TryResolve();
                } else {
                    std::vector<T> values;
                    values.reserve(gather->values.size());
                    for (auto& v : gather->values) values.push_back(std::move(*v));
                    all.TryResolve(std::move(values));
                }
            });
        }
        return all;
    }

    // co_await inside a Task coroutine: the value, or the rejection thrown.
    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<Core> core;
            detail::ResumeOn where;
            bool await_ready() const { return core->State() != PromiseState::Pending; }
            bool await_suspend(std::coroutine_handle<> h) {
                // Only the settling side keeps the promise while suspended: a promise nobody can
                // settle any more then takes the suspended coroutine with it.
                auto c = std::move(core);
                std::weak_ptr<Core> weak = c;
                bool suspended = detail::SuspendUntil(h, where, [&](std::function<void()> resume) {
                    return c->AddHandler([this, weak, resume = std::move(resume)](const Core&) {
                        core = weak.lock();
                        resume();
                    });
                });
                if (!suspended) core = std::move(c);
                return suspended;
            }
            T await_resume() const {
                if (core->state == PromiseState::Rejected) std::rethrow_exception(core->error);
                if constexpr (!std::is_void_v<T>) return *core->value;
            }
        };
        return Awaiter{core, detail::CurrentContext()};
    }

    bool operator==(const Promise& o) const { return core == o.core; }

private:
    template <class>
    friend class Promise;

    [[noreturn]] void ThrowSettled() const {
        throw InvalidOperationException("Attempt to settle a promise that is already in state: " +
                                        ToString(CurState()));
    }

    void ForwardValue(const Core& c) const {
        if constexpr (std::is_void_v<T>) {
            TryResolve();
        } else {
            TryResolve(*c.value);
        }
    }

    // Settles with the outcome of a settled core.
    void SettleAs(const Core& c) const {
        if (c.state == PromiseState::Rejected) {
            TryReject(c.error);
        } else {
            ForwardValue(c);
        }
    }

    // Settles as `source` does.
    void Adopt(const Promise& source) const {
        auto self = *this;
        source.core->OnSettled([self](const Core& c) { self.SettleAs(c); });
    }

    template <class F, class A>
    void Recover(F& f, A&& error) const {
        using R = std::decay_t<std::invoke_result_t<F&, A>>;
        if constexpr (detail::IsPromise<R>::value) {
            Adopt(f(std::forward<A>(error)));
        } else if constexpr (std::is_void_v<R>) {
            f(std::forward<A>(error));
            if constexpr (std::is_void_v<T>) {
                TryResolve();
            } else {
                static_assert(std::is_default_constructible_v<T>,
                              "a Catch handler returning nothing needs a default-constructible value");
                TryResolve(T{});
            }
        } else {
            TryResolve(T(f(std::forward<A>(error))));
        }
    }

    std::shared_ptr<Core> core;
};

}  // namespace Platform
