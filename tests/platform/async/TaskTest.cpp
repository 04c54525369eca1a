/*
 * Checks tasks, promises, cancellation and the main-thread queue by controlling exactly when each
 * piece of work may finish. Most of the tests hold a coroutine at an await, release it through a
 * flag, a completion source or a cancelled token, then look at where it resumed and in what state
 * it ended. A coroutine that awaits on the main thread resumes through a queue, which the host's
 * frames drain, while one awaiting elsewhere resumes on a worker. Lambdas capture locals by
 * reference, so those locals have to outlive the tasks that use them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/async/Promise.h"
#include "platform/async/Task.h"
#include "platform/core/MainThread.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::CancellationTokenSource;
using Platform::Task;
using Platform::TaskCompletionSource;
using Platform::TaskStatus;

namespace {
constexpr int64_t kSafetyMs = 10000;  // only keeps a broken test from hanging
}

TEST(Task, ContinuationResumesOnTheMainThreadAfterAWorkerRun) {
    PlatformTestHost host;
    const auto mainId = std::this_thread::get_id();
    std::thread::id workerId, resumedId;
    // Stays false until the checks on the suspended state are done; were it set earlier, the
    // worker could finish before the first expectation reads the task.
    std::atomic<bool> release{false};
    // Coroutine lambdas take what they use as parameters: captures die with the lambda object.
    auto task = [](std::atomic<bool>& release, std::thread::id& workerId,
                   std::thread::id& resumedId) -> Task<int> {
        int v = co_await Task<>::Run([&] {
            while (!release) std::this_thread::yield();  // so the coroutine is surely suspended
            workerId = std::this_thread::get_id();
            return 20;
        });
        resumedId = std::this_thread::get_id();
        co_return v + 1;
    }(release, workerId, resumedId);
    EXPECT_FALSE(task.IsCompleted()) << "the coroutine waits for the worker";
    release = true;
    // The continuation waits in the main-thread queue until the host's frame drains it.
    while (!Platform::MainThread::HasPending()) std::this_thread::yield();
    // A pending entry means the worker is done, yet nothing has run it: this thread drains the
    // queue, and does so only in the frame below.
    EXPECT_FALSE(task.IsCompleted());
    host.RunFrames(1);
    ASSERT_TRUE(task.Wait(kSafetyMs));
    // The worker returned 20 and the coroutine added 1 after resuming, so 21 shows that both
    // halves ran.
    EXPECT_EQ(task.Result(), 21);
    EXPECT_NE(workerId, mainId);
    EXPECT_EQ(resumedId, mainId);
}

TEST(Task, ConfigureAwaitFalseContinuesOnTheCompletingThread) {
    PlatformTestHost host;
    TaskCompletionSource<int> tcs;
    std::thread::id resumedId;
    auto task = [](Task<int> awaited, std::thread::id& resumedId) -> Task<> {
        // With false the continuation skips the main-thread queue and runs inside SetResult, which
        // is why the task is complete after the join without a frame being run.
        co_await awaited.ConfigureAwait(false);
        resumedId = std::this_thread::get_id();
    }(tcs.GetTask(), resumedId);
    std::thread::id completer;
    // Joining before the checks makes both thread ids safe to read here without a lock, as the
    // other thread has ended by then.
    std::thread([&] {
        completer = std::this_thread::get_id();
        tcs.SetResult(1);
    }).join();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(resumedId, completer);
}

TEST(Task, AwaitOffTheMainThreadResumesOnAWorker) {
    PlatformTestHost host;
    TaskCompletionSource<void> gate;
    std::atomic<bool> onWorker{false};
    // Run keeps a coroutine lambda (and so its captures) until the task it returned completes.
    auto task = Task<>::Run([gate = gate.GetTask(), &onWorker]() -> Task<> {
        // The gate may open before or after this line is reached; the code after it belongs on a
        // worker in both orders, so the test does not depend on timing.
        co_await gate;
        onWorker = Platform::WorkerPool::IsWorker();
    });
    gate.SetResult();
    ASSERT_TRUE(task.Wait(kSafetyMs));
    EXPECT_TRUE(onWorker);
}

TEST(Task, FailuresKeepTheirTypeAndCancellationIsItsOwnState) {
    auto faulted = []() -> Task<int> {
        // The throw lands in the returned task instead of escaping the call. The co_return behind
        // it is never reached, but it makes the lambda a coroutine; without it the exception would
        // leave the lambda directly.
        throw Platform::FormatException("not a number");
        co_return 0;
    }();
    // The body has no await, so it has already run to its end when the call returns and the status
    // can be read without waiting.
    EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
    EXPECT_THROW(faulted.Result(), Platform::FormatException);

    auto cancelled = []() -> Task<> {
        throw Platform::OperationCanceledException();
        co_return;
    }();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);

    // Awaits a task whose error was already rethrown by Result above, so one failure can be
    // observed more than once and with the same type.
    auto catcher = [](Task<int> inner) -> Task<std::string> {
        try {
            co_await inner;
        } catch (const Platform::FormatException& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return std::string("nothing");
    }(faulted);
    EXPECT_EQ(catcher.Result(), "caught not a number");

    auto workerThrows = Task<>::Run([]() -> int { throw Platform::IOException("read failed"); });
    // Only makes sure the worker has thrown before Exception is read; the failure is reported
    // through the task, not by this wait.
    workerThrows.Wait(kSafetyMs);
    EXPECT_EQ(Platform::DescribeException(workerThrows.Exception()), "System.IO.IOException: read failed");
}

TEST(Task, RunUnwrapsATaskReturnedByItsFunction) {
    PlatformTestHost host;
    TaskCompletionSource<std::string> later;
    auto outer = Task<>::Run([&] { return later.GetTask(); });
    static_assert(std::is_same_v<decltype(outer), Task<std::string>>);
    // The inner task is still open, so the outer one must be too, even if the function itself has
    // already returned. A wait of 0 asks without blocking.
    EXPECT_FALSE(outer.Wait(0));
    later.SetResult("inner");
    ASSERT_TRUE(outer.Wait(kSafetyMs));
    EXPECT_EQ(outer.Result(), "inner");
}

TEST(Task, DelayEndsOrIsCancelled) {
    PlatformTestHost host;
    // The value -1 means no time limit, as used below, so -2 is the first one out of range.
    EXPECT_THROW(Task<>::Delay(-2), Platform::ArgumentOutOfRangeException);
    EXPECT_TRUE(Task<>::Delay(0).IsCompletedSuccessfully());

    auto shortDelay = Task<>::Delay(1);
    ASSERT_TRUE(shortDelay.Wait(kSafetyMs));
    EXPECT_EQ(shortDelay.Status(), TaskStatus::RanToCompletion);

    CancellationTokenSource cts;
    auto forever = Task<>::Delay(-1, cts.Token());
    // Ten minutes is far beyond the ten seconds of kSafetyMs, so within this test only the
    // cancellation can end it.
    auto long_ = Task<>::Delay(600000, cts.Token());
    auto awaiting = [](Task<> delay) -> Task<std::string> {
        try {
            co_await delay;
        } catch (const Platform::TaskCanceledException& e) {
            co_return std::string(e.TypeName());
        }
        co_return std::string("ran out");
    }(long_);
    cts.Cancel();
    // Read straight after Cancel, with no wait: both delays have to be cancelled by the time
    // Cancel returns.
    EXPECT_EQ(forever.Status(), TaskStatus::Canceled);
    EXPECT_EQ(long_.Status(), TaskStatus::Canceled);
    ASSERT_TRUE(awaiting.Wait(kSafetyMs));
    EXPECT_EQ(awaiting.Result(), "System.Threading.Tasks.TaskCanceledException");

    EXPECT_EQ(Task<>::Delay(10, cts.Token()).Status(), TaskStatus::Canceled)
        << "a cancelled token ends it at once";
}

TEST(Task, WhenAnyGivesTheFirstToComplete) {
    PlatformTestHost host;
    // An empty list has no first task to wait for, so it is refused rather than left pending.
    EXPECT_THROW(Task<>::WhenAny(std::vector<Task<>>{}), Platform::ArgumentException);

    TaskCompletionSource<int> a;
    TaskCompletionSource<std::string> b;
    auto any = Task<>::WhenAny(a.GetTask(), b.GetTask());
    EXPECT_FALSE(any.IsCompleted());
    // Completes the second argument first, so the winner follows the order of completion and not
    // that of the arguments. Completing the other one afterwards must not replace it.
    b.SetResult("b");
    a.SetResult(1);
    ASSERT_TRUE(any.IsCompleted());
    // Tasks compare by identity: a second GetTask equals the one passed in, although the two
    // sources carry different result types.
    EXPECT_TRUE(any.Result() == b.GetTask());
    EXPECT_FALSE(any.Result() == a.GetTask());

    // A time-out race in the shape callers use it: the work wins, the delay is then cancelled.
    CancellationTokenSource cts;
    auto work = Task<>::FromResult(5);
    auto delay = Task<>::Delay(600000, cts.Token());
    auto first = Task<>::WhenAny(delay, work);
    EXPECT_TRUE(first.Result() == work) << "an already completed task wins at once";
    // Ends the losing delay, which would otherwise stay pending for up to ten minutes.
    cts.Cancel();
}

TEST(Task, ContinuationDroppedWithoutRunningReleasesTheCoroutine) {
    PlatformTestHost host;
    // Moved into the coroutine below, this pointer is owned by its frame alone, so the weak
    // pointer expires exactly when the frame is destroyed.
    auto sentinel = std::make_shared<int>(1);
    std::weak_ptr<int> watch = sentinel;
    {
        Platform::Promise<int> never;
        auto task = [](const Platform::Promise<int>& p, std::shared_ptr<int> keep) -> Task<> {
            co_await p;  // by reference: the frame itself does not keep the promise
            (void)keep;
        }(never, std::move(sentinel));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired()) << "the suspended frame went with the promise that would resume it";

    // A continuation queued for the main thread and cleared unrun frees its frame too.
    auto queued = std::make_shared<int>(2);
    std::weak_ptr<int> watchQueued = queued;
    {
        TaskCompletionSource<void> tcs;
        auto task = [](Task<> t, std::shared_ptr<int> keep) -> Task<> {
            co_await t;
            (void)keep;
        }(tcs.GetTask(), std::move(queued));
        // The await began on the main thread, so this queues the continuation instead of resuming
        // it here, and Clear finds it still waiting.
        tcs.SetResult();
        Platform::MainThread::Clear();
    }
    EXPECT_TRUE(watchQueued.expired());
}

TEST(CancellationToken, CallbacksRunOnceAndDisposeUnregisters) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(Platform::CancellationToken::None().CanBeCanceled());
    std::vector<std::string> calls;
    token.Register([&] { calls.emplace_back("first"); });
    auto removed = token.Register([&] { calls.emplace_back("removed"); });
    token.Register([&] { calls.emplace_back("second"); });
    removed.Dispose();
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    cts.Cancel();
    cts.Cancel();
    // Callbacks run in reverse order of registration. The second Cancel adds nothing, and the
    // disposed one is absent.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), Platform::OperationCanceledException);

    bool atOnce = false;
    token.Register([&] { atOnce = true; });
    EXPECT_TRUE(atOnce) << "registering on a cancelled token runs the callback at once";
}

TEST(CancellationToken, CancelRunsEveryCallbackThenRethrowsTheFirstError) {
    CancellationTokenSource cts;
    bool later = false;
    // Registered first and therefore run last, after the one that throws, so a true value proves
    // that the error did not stop the remaining callbacks.
    cts.Token().Register([&] { later = true; });
    cts.Token().Register([] { throw Platform::IOException("callback failed"); });
    EXPECT_THROW(cts.Cancel(), Platform::IOException);
    EXPECT_TRUE(later);
}
