/*
 * Completes tasks, waits for them and rethrows their failures, and builds delays and first-of-many
 * tasks on top. Completion goes through TaskCore::Complete, where the first caller wins and later
 * ones get false, so a timer and a cancellation may compete for one task. A positive delay becomes
 * an entry for one process-wide timer thread, which starts on first use and passes expired delays
 * to the worker pool. Cancelling the token removes that entry and completes the task as cancelled.
 * Callbacks run after the lock is released, since they may call back in.
 */
#include "platform/async/Task.h"

#include <chrono>
#include <map>
#include <thread>

#include "platform/core/MainThread.h"

namespace Platform {

std::string ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::WaitingForActivation:
            return "WaitingForActivation";
        case TaskStatus::RanToCompletion:
            return "RanToCompletion";
        case TaskStatus::Canceled:
            return "Canceled";
        case TaskStatus::Faulted:
            return "Faulted";
    }
    return std::to_string(static_cast<int32_t>(status));
}

namespace detail {

bool TaskCore::TrySetException(std::exception_ptr e) {
    if (!e) throw ArgumentNullException("exception");
    try {
        // Rethrowing is how the dynamic type is tested; a derived TaskCanceledException also
        // matches and ends as Canceled, with e kept as the reason.
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return TrySetCanceled(e);
    } catch (...) {
    }
    return Complete(TaskStatus::Faulted, [&] { error = std::move(e); });
}

bool TaskCore::TrySetCanceled(std::exception_ptr reason) {
    // A failed task must hold a non-null error, because ThrowIfFailed rethrows it and rethrowing
    // null is undefined.
    if (!reason) reason = std::make_exception_ptr(TaskCanceledException());
    return Complete(TaskStatus::Canceled, [&] { error = std::move(reason); });
}

bool TaskCore::Wait(int64_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool unbounded = timeoutMs < 0;
    const auto until = Clock::now() + std::chrono::milliseconds(unbounded ? 0 : timeoutMs);
    const bool pump = MainThread::IsMain();
    std::unique_lock l(lock);
    for (;;) {
        if (status != TaskStatus::WaitingForActivation) return true;
        auto now = Clock::now();
        if (!unbounded && now >= until) return false;
        if (pump) {
            // The task may be waiting for main-thread work: run it between short waits.
            l.unlock();
            // Drained work may complete this very task, which takes the same lock, so the lock is
            // not held here.
            MainThread::Drain();
            l.lock();
            // A completion during the drain has already sent its notification; without this check
            // the wait below would sleep through a slice for nothing.
            if (status != TaskStatus::WaitingForActivation) return true;
            // Newly posted main-thread work does not signal the condition variable, hence the
            // short slice. With a limit of 5 ms and a pass starting at 4 ms, the wait ends at 5,
            // not 6.
            auto slice = now + std::chrono::milliseconds(2);
            completed.wait_until(l, unbounded ? slice : std::min(slice, until));
        } else if (unbounded) {
            completed.wait(l);
        } else {
            completed.wait_until(l, until);
        }
    }
}

void TaskCore::ThrowIfFailed() {
    std::exception_ptr e;
    {
        std::lock_guard l(lock);
        if (status == TaskStatus::RanToCompletion) return;
        if (status == TaskStatus::WaitingForActivation)
            throw InvalidOperationException("The task has not completed yet.");
        e = error;
    }
    std::rethrow_exception(e);
}

namespace {

// One thread keeps the pending delays in deadline order.
class Timers {
public:
    using Clock = std::chrono::steady_clock;

    ~Timers() {
        {
            std::lock_guard l(lock);
            // Entries still waiting at shutdown are dropped without firing.
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    uint64_t Schedule(Clock::time_point due, std::function<void()> fire) {
        std::lock_guard l(lock);
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        uint64_t id = nextId++;
        // The id breaks ties: two delays due at the same instant both stay in the map and fire in
        // scheduling order.
        entries.emplace(std::make_pair(due, id), std::move(fire));
        // The new entry may be due before the one the thread sleeps on, so the thread has to look
        // again.
        wake.notify_all();
        return id;
    }

    void Cancel(uint64_t id) {
        std::function<void()> dropped;  // destroyed off the lock
        std::lock_guard l(lock);
        // The id is not the leading part of the key, so the search is linear. An id that has
        // already fired matches nothing.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first.second == id) {
                dropped = std::move(it->second);
                entries.erase(it);
                return;
            }
        }
    }

private:
    void Run() {
        std::unique_lock l(lock);
        while (!stopping) {
            if (entries.empty()) {
                wake.wait(l);
                continue;
            }
            auto first = entries.begin();
            const auto due = first->first.first;  // a copy: the entry may go while we wait
            if (due > Clock::now()) {
                wake.wait_until(l, due);
                continue;
            }
            auto fire = std::move(first->second);
            entries.erase(first);
            l.unlock();
            fire();
            fire = nullptr;
            l.lock();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> entries;
    uint64_t nextId = 1;
    bool stopping = false;
    std::thread thread;
};

Timers& TimerQueue() {
    static Timers timers;
    return timers;
}

}  // namespace
}  // namespace detail

Task<void> TaskFactory::Delay(int64_t milliseconds, const CancellationToken& cancellationToken) {
    if (milliseconds < -1)
        throw ArgumentOutOfRangeException(
            "millisecondsDelay",
            "The value needs to be either -1 (signifying an infinite timeout), 0 or a positive integer.");
    // Tested before the zero case, so a cancelled token wins even when there is nothing to wait
    // for.
    if (cancellationToken.IsCancellationRequested()) return FromCanceled<void>();
    if (milliseconds == 0) return CompletedTask();

    struct Pending {
        TaskCompletionSource<void> tcs;
        std::mutex lock;
        uint64_t timer = 0;
        CancellationTokenRegistration registration;
    };
    auto pending = std::make_shared<Pending>();
    auto task = pending->tcs.GetTask();
    if (milliseconds > 0) {
        std::lock_guard l(pending->lock);
        pending->timer = detail::TimerQueue().Schedule(
            detail::Timers::Clock::now() + std::chrono::milliseconds(milliseconds), [pending] {
                // Continuations run on a worker, never on the timer thread.
                WorkerPool::Queue([pending] {
                    CancellationTokenRegistration registration;
                    {
                        std::lock_guard l(pending->lock);
                        registration = pending->registration;
                    }
                    registration.Dispose();
                    pending->tcs.TrySetResult();
                });
            });
    }
    // The registration holds the delay, so one that never fires (-1) lives as long as its token.
    auto registration = cancellationToken.Register([p = pending] {
        uint64_t timer;
        {
            std::lock_guard l(p->lock);
            timer = p->timer;
        }
        // Zero means no timer was scheduled, as for -1; real ids start at 1.
        if (timer) detail::TimerQueue().Cancel(timer);
        p->tcs.TrySetCanceled();
    });
    {
        std::lock_guard l(pending->lock);
        pending->registration = registration;
    }
    if (task.IsCompleted()) registration.Dispose();
    return task;
}

Task<Task<void>> TaskFactory::WhenAny(const std::vector<Task<void>>& tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    for (auto& t : tasks) {
        if (!t) throw ArgumentException("The tasks argument included a null value.", "tasks");
    }
    for (auto& t : tasks) {
        if (t.IsCompleted()) return FromResult(t);
    }
    TaskCompletionSource<Task<void>> tcs;
    for (auto& t : tasks) {
        // A strong reference would make the task's continuation list own the task itself, a cycle
        // that keeps a never-completed task alive.
        std::weak_ptr<detail::TaskCore> weak = t.core;
        t.OnCompleted([tcs, weak] {
            // Later finishers get false here and change nothing. The outer task runs to completion
            // even if the winner failed; the failure stays in the inner task.
            if (auto core = weak.lock()) tcs.TrySetResult(Task<void>(core));
        });
    }
    return tcs.GetTask();
}

Task<void> TaskFactory::CompletedTask() {
    TaskCompletionSource<void> tcs;
    tcs.TrySetResult();
    return tcs.GetTask();
}

}  // namespace Platform
