/*
 * Tests for waits that poll a condition on worker threads until it is met, a time-out passes or a
 * token is cancelled, and for the handling of failures in tasks that nobody awaits. Each wait
 * yields a task whose result names the way it ended; a condition that throws makes the task fail
 * instead. Several tests also check that the poller really stops, by watching when it lets go of
 * its condition.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include "foundation/extensions/TasksExtensions.h"
#include "platform/async/WorkerPool.h"
#include "platform/core/Exceptions.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Extensions::RESPONSE_TYPE;
using Platform::CancellationTokenSource;
using Platform::Task;
namespace TX = Pelnor::Tools::Extensions::TasksExtensions;

namespace {

// Waits (draining the main-thread queue) and gives the result.
RESPONSE_TYPE Await(const Task<RESPONSE_TYPE>& task) {
    // The bound of 10 seconds keeps a stuck wait from going unnoticed. An ASSERT cannot be used in
    // a function that returns a value.
    EXPECT_TRUE(task.Wait(10000)) << "the wait did not end";
    return task.Result();
}

// Counts the polls of a condition and tells when the poller has let go of it: the last copy of
// the condition going away opens the latch, after which it can never be called again.
struct PollLatch {
    // Its destructor fulfils the promise, so the future becomes ready when the last shared
    // reference goes.
    struct Release {
        std::promise<void> done;
        ~Release() { done.set_value(); }
    };
    // The counter is shared with the condition, so it stays valid for whichever of the two lives
    // longer.
    std::shared_ptr<std::atomic<int>> polls = std::make_shared<std::atomic<int>>(0);
    std::future<void> released;

    // Use it once per latch, since a second call would replace the future. The local reference
    // ends on return, which leaves only the copies of the returned function to hold the latch
    // closed.
    std::function<bool()> Condition(bool answer) {
        auto release = std::make_shared<Release>();
        released = release->done.get_future();
        return [polls = polls, release, answer] { return ++*polls, answer; };
    }
    bool PollerEnded() { return released.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }
};

TEST(TasksExtensions, ConditionAlreadyTrueSucceedsAtOnceOnAWorker) {
    TestHost host;
    // Atomic because the condition writes it from another thread.
    std::atomic<bool> onWorker{false};
    auto until = TX::WaitUntil([&] {
        onWorker = Platform::WorkerPool::IsWorker();
        return true;
    });
    EXPECT_EQ(Await(until), RESPONSE_TYPE::SUCCEED);
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(Await(TX::WaitWhile([] { return false; }, 25, 1000)), RESPONSE_TYPE::SUCCEED);
}

TEST(TasksExtensions, ConditionThatBecomesTrueIsSeenAtALaterPoll) {
    TestHost host;
    std::atomic<int> polls{0};
    EXPECT_EQ(Await(TX::WaitUntil([&] { return ++polls >= 3; }, 1)), RESPONSE_TYPE::SUCCEED);
    // The count of exactly 3 shows that polling stops at the first true answer: polls 1 and 2 fail
    // and the third succeeds.
    EXPECT_EQ(polls.load(), 3);
    std::atomic<int> whilePolls{0};
    // The mirrored case: polls 1 to 3 answer true and keep the wait going, and the fourth ends it.
    // An interval of 0 is accepted.
    EXPECT_EQ(Await(TX::WaitWhile([&] { return ++whilePolls < 4; }, 0)), RESPONSE_TYPE::SUCCEED);
    EXPECT_EQ(whilePolls.load(), 4);
}

TEST(TasksExtensions, TimeOutGivesTimedOutWithItsMessageAndStopsThePoller) {
    TestHost host;
    LogCapture log;
    PollLatch latch;
    auto wait = TX::WaitUntil(latch.Condition(false), 5, 100, "still waiting for the asset");
    EXPECT_EQ(Await(wait), RESPONSE_TYPE::TIMED_OUT);
    EXPECT_TRUE(log.Contains("still waiting for the asset", Engine::EngineLogType::Log));
    // The poller ends with the wait: it lets go of the condition while the wait is still held.
    EXPECT_TRUE(latch.PollerEnded()) << "the poller still runs after the time-out";
    EXPECT_GE(latch.polls->load(), 1);

    // Empties the capture, so the check below sees only what the second wait logs.
    log.Take();
    EXPECT_EQ(Await(TX::WaitWhile([] { return true; }, 5, 20, "")), RESPONSE_TYPE::TIMED_OUT);
    EXPECT_TRUE(log.Take().empty()) << "no message, no line";
}

TEST(TasksExtensions, CancellationGivesCancelledAndStopsPolling) {
    TestHost host;
    CancellationTokenSource cts;
    PollLatch latch;
    auto wait = TX::WaitWhile(latch.Condition(true), 5, -1, "", cts.Token());
    while (latch.polls->load() < 2) std::this_thread::yield();
    // At least two polls have happened by now, so the cancellation meets a poller that is already
    // running.
    cts.Cancel();
    EXPECT_EQ(Await(wait), RESPONSE_TYPE::CANCELLED);
    EXPECT_TRUE(latch.PollerEnded()) << "the poller still runs after the cancellation";

    CancellationTokenSource already;
    already.Cancel();
    // A token cancelled beforehand ends the wait as cancelled, although the condition stays false
    // and the time-out is long.
    EXPECT_EQ(Await(TX::WaitUntil([] { return false; }, 1000, 5000, "", already.Token())),
              RESPONSE_TYPE::CANCELLED);
}

TEST(TasksExtensions, FailingConditionFailsTheWait) {
    TestHost host;
    auto wait = TX::WaitUntil([]() -> bool { throw std::runtime_error("condition broke"); }, 5, 1000);
    // The task is waited on directly because Await would read the result, and that rethrows the
    // failure.
    wait.Wait(10000);
    EXPECT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.Result(), std::runtime_error);
    // A null condition is reported through the returned task and not thrown from the call.
    EXPECT_TRUE(TX::WaitUntil(nullptr).IsFaulted());
}

TEST(TasksExtensions, TimeoutCheckPassesOnTheTaskThatWins) {
    TestHost host;
    Platform::TaskCompletionSource<RESPONSE_TYPE> quick;
    // The task is already complete, so it beats the time-out, and its own result must come back
    // unchanged.
    quick.SetResult(RESPONSE_TYPE::CANCELLED);
    EXPECT_EQ(Await(TX::TimeoutCheck(quick.GetTask(), 1000, "x")), RESPONSE_TYPE::CANCELLED);

    Platform::TaskCompletionSource<RESPONSE_TYPE> failing;
    failing.SetException(std::make_exception_ptr(Platform::InvalidOperationException("task failed")));
    auto check = TX::TimeoutCheck(failing.GetTask(), 1000, "x");
    check.Wait(10000);
    EXPECT_THROW(check.Result(), Platform::InvalidOperationException);

    Platform::TaskCompletionSource<RESPONSE_TYPE> never;
    // This task never completes, so the 10 ms limit wins.
    EXPECT_EQ(Await(TX::TimeoutCheck(never.GetTask(), 10, "")), RESPONSE_TYPE::TIMED_OUT);
    EXPECT_FALSE(never.GetTask().IsCompleted()) << "the running task is left alone";
}

TEST(TasksExtensions, BackgroundFailuresReachTheHandlerOrTheLog) {
    TestHost host;
    LogCapture log;
    std::exception_ptr seen;
    Platform::TaskCompletionSource<int> handled;
    TX::HandleBackgroundException(handled.GetTask(), [&](std::exception_ptr e) { seen = std::move(e); });
    handled.SetException(std::make_exception_ptr(std::runtime_error("first")));
    // Nothing is waited for here: the handler must have run by the time SetException returns.
    ASSERT_TRUE(seen);
    EXPECT_THROW(std::rethrow_exception(seen), std::runtime_error);

    Platform::TaskCompletionSource<> logged;
    // Without a handler the failure goes to the log as an error.
    TX::HandleBackgroundException(logged.GetTask());
    logged.SetException(std::make_exception_ptr(std::runtime_error("nobody awaited this")));
    EXPECT_TRUE(log.Contains("nobody awaited this", Engine::EngineLogType::Error));

    int calls = 0;
    Platform::TaskCompletionSource<> fine, cancelled;
    TX::HandleBackgroundException(fine.GetTask(), [&](const std::exception_ptr&) { ++calls; });
    TX::HandleBackgroundException(cancelled.GetTask(), [&](const std::exception_ptr&) { ++calls; });
    fine.SetResult();
    cancelled.SetCanceled();
    // Neither success nor cancellation counts as a failure, so the handler stays unused for both.
    EXPECT_EQ(calls, 0);
}

}  // namespace
