// Continuations of promises that run on the main thread, whatever thread settles the promise:
// Then forms on the dispatcher's next per-frame pass, Catch on its next late-frame pass. Each
// returns a new promise and leaves the source alone; rejections of the source reach the Then
// forms' result at once, on the rejecting thread. A continuation that throws rejects the promise
// it returned with that error. Callable from any thread.
//
//   Platform::Promise<Profile> p = LoadProfile();        // settled on a worker
//   auto shown = PromiseExtensions::ThenInMainThread(p, [](const Profile& v) { Show(v); });
//   PromiseExtensions::CatchInMainThread(shown, [](std::exception_ptr e) { ShowError(e); });
#pragma once
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/dispatch/MainThreadExecutor.h"
#include "platform/async/Promise.h"

namespace Pelnor::Tools::Extensions::PromiseExtensions {

namespace detail {

// Calls onValue(value) or onError(error) once `promise` settles, on the settling thread.
template <class T, class OnValue, class OnError>
void WhenSettled(const Platform::Promise<T>& promise, OnValue onValue, OnError onError) {
    promise.Then(std::move(onValue))
        .Catch([onError = std::move(onError)](std::exception_ptr e) mutable { onError(e); })
        .Done();
}

// Settles `target` as `source` settles.
template <class T>
void Forward(const Platform::Promise<T>& source, const Platform::Promise<T>& target) {
    auto reject = [target](std::exception_ptr e) { target.TryReject(e); };
    if constexpr (std::is_void_v<T>) {
        WhenSettled(
            source, [target] { target.TryResolve(); }, reject);
    } else {
        WhenSettled(
            source, [target](const T& v) { target.TryResolve(v); }, reject);
    }
}

// func with the value (or with nothing for a promise without one).
template <class T, class F>
decltype(auto) Call(F& func, const std::optional<std::conditional_t<std::is_void_v<T>, char, T>>& value) {
    if constexpr (std::is_void_v<T>) {
        return func();
    } else {
        return func(*value);
    }
}

template <class T, class F>
struct ResultOf : std::invoke_result<F&, const T&> {};
template <class F>
struct ResultOf<void, F> : std::invoke_result<F&> {};

}  // namespace detail

// func(v) runs on the next per-frame pass; the result then resolves with v. Or, when func returns
// a promise, the result settles as that promise does.
template <class T, class F>
auto ThenInMainThread(const Platform::Promise<T>& promise, F func) {
    using R = typename detail::ResultOf<T, F>::type;
    using Out = std::conditional_t<Platform::detail::IsPromise<R>::value,
                                   typename Platform::detail::PromiseResultOf<R>::type, T>;
    using Slot = std::optional<std::conditional_t<std::is_void_v<T>, char, T>>;
    Platform::Promise<Out> result;
    auto onMainThread = [result, func = std::move(func)](Slot value) mutable {
        Tools::Runtime::MainThreadExecutor::ExecuteInFrame(
            [result, func, value = std::move(value)]() mutable {
                try {
                    if constexpr (Platform::detail::IsPromise<R>::value) {
                        detail::Forward<Out>(detail::Call<T>(func, value), result);
                    } else {
                        detail::Call<T>(func, value);
                        if constexpr (std::is_void_v<T>) {
                            result.TryResolve();
                        } else {
                            result.TryResolve(*value);
                        }
                    }
                } catch (...) {
                    result.TryReject(std::current_exception());
                }
            });
    };
    auto reject = [result](std::exception_ptr e) { result.TryReject(e); };
    if constexpr (std::is_void_v<T>) {
        detail::WhenSettled(
            promise, [onMainThread]() mutable { onMainThread(Slot('\0')); }, reject);
    } else {
        detail::WhenSettled(
            promise, [onMainThread](const T& v) mutable { onMainThread(Slot(v)); }, reject);
    }
    return result;
}

// A resolution passes through at once; on a rejection func(error) runs on the next late-frame
// pass and the result then rejects with the same error.
template <class T, class F>
Platform::Promise<T> CatchInMainThread(const Platform::Promise<T>& promise, F func) {
    Platform::Promise<T> result;
    auto onError = [result, func = std::move(func)](std::exception_ptr error) mutable {
        Tools::Runtime::MainThreadExecutor::ExecuteInLateFrame([result, func, error]() mutable {
            try {
                func(error);
            } catch (...) {
                result.TryReject(std::current_exception());
                return;
            }
            result.TryReject(error);
        });
    };
    if constexpr (std::is_void_v<T>) {
        detail::WhenSettled(
            promise, [result] { result.TryResolve(); }, std::move(onError));
    } else {
        detail::WhenSettled(
            promise, [result](const T& v) { result.TryResolve(v); }, std::move(onError));
    }
    return result;
}

// The library's Finally of the source, whose handler queues func for the next per-frame pass: the
// result settles as the source does, and func runs on the main thread afterwards.
template <class T, class F>
Platform::Promise<T> FinallyInMainThread(const Platform::Promise<T>& promise, F func) {
    return promise.Finally(
        [func = std::move(func)]() mutable { Tools::Runtime::MainThreadExecutor::ExecuteInFrame(func); });
}

}  // namespace Pelnor::Tools::Extensions::PromiseExtensions
