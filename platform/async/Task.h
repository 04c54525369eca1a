// Tasks: C++20 coroutines that start at once, run until their first await and complete later
// with a value, an error or a cancellation. Awaiting resumes where the await happened: on the
// main thread (through the queue the host drains once a frame) when it awaited there, on a
// worker otherwise; ConfigureAwait(false) continues on whichever thread completed the task.
//
//   Platform::Task<int> CountLines(std::string path) {
//       std::string text = co_await Platform::Task<>::Run([path] { return ReadAll(path); });
//       co_return Lines(text);                       // back on the main thread here
//   }
//
//   Platform::CancellationTokenSource cts;
//   auto delay = Platform::Task<>::Delay(100, cts.Token());
//   auto first = co_await Platform::Task<>::WhenAny(CountLines("a.txt"), delay);
//   if (first == delay) { ... }
//
// Task<T> converts to Task<> (the task without its value), for WhenAny and comparisons. A task
// faults with the exception its body throws; an OperationCanceledException cancels it instead.
// Handles may be copied and used from any thread.
#pragma once
#include <condition_variable>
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

#include "platform/async/CancellationToken.h"
#include "platform/async/Resume.h"
#include "platform/async/WorkerPool.h"
#include "platform/core/Exceptions.h"

namespace Platform {

class TaskCanceledException : public OperationCanceledException {
public:
    explicit TaskCanceledException(const std::string& message = "A task was canceled.")
        : OperationCanceledException(message) {}
    const char* TypeName() const override { return "System.Threading.Tasks.TaskCanceledException"; }
};

enum class TaskStatus : int32_t { WaitingForActivation = 1, RanToCompletion = 5, Canceled = 6, Faulted = 7 };
std::string ToString(TaskStatus status);

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

namespace detail {

struct TaskCore {
    std::mutex lock;
    std::condition_variable completed;
    TaskStatus status = TaskStatus::WaitingForActivation;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    virtual ~TaskCore() = default;

    TaskStatus Status() {
        std::lock_guard l(lock);
        return status;
    }
    bool IsCompleted() { return Status() != TaskStatus::WaitingForActivation; }

    // Completes under the lock through `set`, then runs the continuations off it. False when
    // the task had already completed.
    template <class Set>
    bool Complete(TaskStatus to, Set&& set) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard l(lock);
            if (status != TaskStatus::WaitingForActivation) return false;
            set();
            status = to;
            run.swap(continuations);
        }
        completed.notify_all();
        for (auto& c : run) c();
        return true;
    }
    bool TrySetCompleted() {
        return Complete(TaskStatus::RanToCompletion, [] {});
    }
    // An OperationCanceledException cancels; anything else faults.
    bool TrySetException(std::exception_ptr e);
    bool TrySetCanceled(std::exception_ptr reason = nullptr);

    // Keeps `c` for completion; false when already complete (then `c` is not kept).
    bool AddContinuation(std::function<void()> c) {
        std::lock_guard l(lock);
        if (status != TaskStatus::WaitingForActivation) return false;
        continuations.push_back(std::move(c));
        return true;
    }
    void OnCompleted(const std::function<void()>& c) {
        if (!AddContinuation(c)) c();
    }

    // Blocks until complete or until timeoutMs passed (-1: no limit). On the main thread the
    // main-thread queue is drained meanwhile, so work the task waits for there still runs.
    bool Wait(int64_t timeoutMs);
    // Rethrows the failure of a completed task (TaskCanceledException when cancelled).
    void ThrowIfFailed();
};

template <class T>
struct TaskCoreOf : TaskCore {
    std::optional<T> value;
    template <class U>
    bool TrySetResult(U&& v) {
        return Complete(TaskStatus::RanToCompletion, [&] { value.emplace(std::forward<U>(v)); });
    }
};
template <class T>
struct CoreSelect {
    using type = TaskCoreOf<T>;
};
template <>
struct CoreSelect<void> {
    using type = TaskCore;
};
// The shared state behind a Task<T>; a Task<void> needs no value slot.
template <class T>
using CoreOf = typename CoreSelect<T>::type;

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

template <class T>
class TaskAwaiter {
public:
    TaskAwaiter(std::shared_ptr<CoreOf<T>> c, ResumeOn w) : core(std::move(c)), where(w) {}
    bool await_ready() const { return core->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h) {
        // Only the completing side keeps the task while suspended: a task nobody can complete
        // any more then takes the suspended coroutine with it.
        auto c = std::move(core);
        std::weak_ptr<CoreOf<T>> weak = c;
        bool suspended = SuspendUntil(h, where, [&](std::function<void()> resume) {
            return c->AddContinuation([this, weak, resume = std::move(resume)] {
                core = weak.lock();
                resume();
            });
        });
        if (!suspended) core = std::move(c);
        return suspended;
    }
    T await_resume() const {
        core->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return *core->value;
    }

private:
    std::shared_ptr<CoreOf<T>> core;
    ResumeOn where;
};

template <class T>
class TaskPromise;

// Completes the task only after the coroutine's frame is gone, so a continuation never runs
// while the finished coroutine's locals still live.
template <class T>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise<T>> h) noexcept;
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }
    TaskFinalAwaiter<T> final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    std::shared_ptr<CoreOf<T>> core = std::make_shared<CoreOf<T>>();
    std::exception_ptr error;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        result.emplace(std::forward<U>(v));
    }
    std::optional<T> result;
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() {}
};

template <class T>
void TaskFinalAwaiter<T>::await_suspend(std::coroutine_handle<TaskPromise<T>> h) noexcept {
    auto& promise = h.promise();
    auto core = std::move(promise.core);
    auto error = std::move(promise.error);
    if constexpr (std::is_void_v<T>) {
        h.destroy();
        if (error) {
            core->TrySetException(error);
        } else {
            core->TrySetCompleted();
        }
    } else {
        auto result = std::move(promise.result);  // the value moves out before the frame goes
        h.destroy();
        if (error) {
            core->TrySetException(error);
        } else {
            core->TrySetResult(std::move(*result));
        }
    }
}

}  // namespace detail

// Operations not tied to one task; reachable as Task<>::Run, Task<>::Delay, ...
struct TaskFactory {
    // Runs f on a worker. f returning a Task is unwrapped: the result completes as that task,
    // and f (with its captures) is kept until then.
    template <class F>
    static auto Run(F f);

    // Completes after `milliseconds` (-1: never, unless cancelled); cancelled when the token is.
    // Continuations of a finished delay run on a worker. Below -1: ArgumentOutOfRangeException.
    static Task<void> Delay(int64_t milliseconds, const CancellationToken& cancellationToken = {});

    // Completes with the first of the tasks to complete (already completed ones count first,
    // in list order). An empty list is an ArgumentException.
    static Task<Task<void>> WhenAny(const std::vector<Task<void>>& tasks);
    template <class A, class B, class... More>
    static Task<Task<void>> WhenAny(const Task<A>& a, const Task<B>& b, const Task<More>&... more);

    template <class T>
    static Task<std::decay_t<T>> FromResult(T&& value);
    static Task<void> CompletedTask();
    template <class T = void>
    static Task<T> FromException(std::exception_ptr error);
    template <class T = void>
    static Task<T> FromCanceled();
};

template <class T>
class Task : public TaskFactory {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    // An empty handle (no task); every operation on it throws InvalidOperationException.
    Task() = default;

    explicit operator bool() const { return static_cast<bool>(core); }
    TaskStatus Status() const { return Core().Status(); }
    bool IsCompleted() const { return Status() != TaskStatus::WaitingForActivation; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The failure of a faulted or cancelled task; null otherwise.
    std::exception_ptr Exception() const {
        auto& c = Core();
        std::lock_guard l(c.lock);
        return c.error;
    }

    // Blocks until done; false when timeoutMs (-1: no limit) passed first. On the main thread
    // it drains the main-thread queue while it waits.
    bool Wait(int64_t timeoutMs = -1) const { return Core().Wait(timeoutMs); }
    // Waits, then gives the value or rethrows the failure.
    decltype(auto) Result() const {
        auto& c = Core();
        c.Wait(-1);
        c.ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*c.value);
    }

    detail::TaskAwaiter<T> operator co_await() const { return {CoreRef(), detail::CurrentContext()}; }

    // co_await task.ConfigureAwait(false) continues on the completing thread.
    auto ConfigureAwait(bool continueOnCapturedContext) const {
        struct Configured {
            std::shared_ptr<detail::CoreOf<T>> core;
            detail::ResumeOn where;
            detail::TaskAwaiter<T> operator co_await() const { return {core, where}; }
        };
        return Configured{CoreRef(),
                          continueOnCapturedContext ? detail::CurrentContext() : detail::ResumeOn::Inline};
    }

    // The same task without its value.
    operator Task<void>() const  // NOLINT: a task with a value is a task
        requires(!std::is_void_v<T>) {
        return Task<void>(std::shared_ptr<detail::TaskCore>(core));
    }

    template <class U>
    bool operator==(const Task<U>& o) const {
        return static_cast<const void*>(static_cast<detail::TaskCore*>(core.get())) ==
               static_cast<const void*>(static_cast<detail::TaskCore*>(o.core.get()));
    }

    // Runs `c` once the task completes, on the completing thread (at once when complete).
    void OnCompleted(std::function<void()> c) const { Core().OnCompleted(std::move(c)); }

private:
    template <class>
    friend class Task;
    template <class>
    friend class TaskCompletionSource;
    friend class detail::TaskPromise<T>;
    friend struct TaskFactory;

    explicit Task(std::shared_ptr<detail::CoreOf<T>> c) : core(std::move(c)) {}

    detail::CoreOf<T>& Core() const { return *CoreRef(); }
    const std::shared_ptr<detail::CoreOf<T>>& CoreRef() const {
        if (!core) throw InvalidOperationException("The task handle is empty.");
        return core;
    }

    std::shared_ptr<detail::CoreOf<T>> core;
};

// A task completed by hand: the bridge from callbacks to tasks. Copies share one task.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core(std::make_shared<detail::CoreOf<T>>()) {}

    Task<T> GetTask() const { return Task<T>(core); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) const {
        return core->TrySetResult(std::move(value));
    }
    bool TrySetResult() const requires std::is_void_v<T> { return core->TrySetCompleted(); }
    bool TrySetException(std::exception_ptr error) const { return core->TrySetException(std::move(error)); }
    bool TrySetCanceled() const { return core->TrySetCanceled(); }

    // As the Try forms; completing twice is an InvalidOperationException.
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) const { Check(TrySetResult(std::move(value))); }
    void SetResult() const requires std::is_void_v<T> { Check(TrySetResult()); }
    void SetException(std::exception_ptr error) const { Check(TrySetException(std::move(error))); }
    void SetCanceled() const { Check(TrySetCanceled()); }

private:
    static void Check(bool done) {
        if (!done)
            throw InvalidOperationException(
                "An attempt was made to transition a task to a final state when it had already completed.");
    }
    std::shared_ptr<detail::CoreOf<T>> core;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->core);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(this->core);
}

// Completes `target` as `source` completes.
template <class T>
void Forward(const Task<T>& source, const TaskCompletionSource<T>& target) {
    source.OnCompleted([source, target] {
        auto status = source.Status();
        if (status == TaskStatus::RanToCompletion) {
            if constexpr (std::is_void_v<T>) {
                target.TrySetResult();
            } else {
                target.TrySetResult(source.Result());
            }
        } else if (status == TaskStatus::Canceled) {
            target.TrySetCanceled();
        } else {
            target.TrySetException(source.Exception());
        }
    });
}

}  // namespace detail

template <class F>
auto TaskFactory::Run(F f) {
    using R = std::invoke_result_t<F&>;
    if constexpr (detail::IsTask<R>::value) {
        using U = typename R::value_type;
        TaskCompletionSource<U> tcs;
        // A coroutine lambda reads its captures from the lambda object after its first await,
        // so the function lives until the task it returned completes.
        auto function = std::make_shared<F>(std::move(f));
        WorkerPool::Queue([function, tcs] {
            try {
                auto inner = (*function)();
                detail::Forward<U>(inner, tcs);
                inner.OnCompleted([function] {});
            } catch (...) {
                tcs.TrySetException(std::current_exception());
            }
        });
        return tcs.GetTask();
    } else {
        TaskCompletionSource<R> tcs;
        WorkerPool::Queue([f = std::move(f), tcs]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    f();
                    tcs.TrySetResult();
                } else {
                    tcs.TrySetResult(f());
                }
            } catch (...) {
                tcs.TrySetException(std::current_exception());
            }
        });
        return tcs.GetTask();
    }
}

template <class A, class B, class... More>
Task<Task<void>> TaskFactory::WhenAny(const Task<A>& a, const Task<B>& b, const Task<More>&... more) {
    return WhenAny(std::vector<Task<void>>{Task<void>(a), Task<void>(b), Task<void>(more)...});
}

template <class T>
Task<std::decay_t<T>> TaskFactory::FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> tcs;
    tcs.TrySetResult(std::forward<T>(value));
    return tcs.GetTask();
}

template <class T>
Task<T> TaskFactory::FromException(std::exception_ptr error) {
    TaskCompletionSource<T> tcs;
    tcs.SetException(std::move(error));
    return tcs.GetTask();
}

template <class T>
Task<T> TaskFactory::FromCanceled() {
    TaskCompletionSource<T> tcs;
    tcs.SetCanceled();
    return tcs.GetTask();
}

}  // namespace Platform
