/*
 * Drives a retry helper through success, failure, reset and destruction on a simulated clock.
 * Start runs the callback at once with index 0; each Failed schedules the next run with the
 * following index and multiplies the delay for the one after it. The caller reports the outcome of
 * each attempt, and a maximum of -1 means that retries never run out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "foundation/extensions/ExponentialBackOff.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;
using Pelnor::Tools::Class::ExponentialBackOff;

namespace {

// Records the index and the scaled time of each run, so that both order and delay can be checked.
struct Calls {
    std::vector<int> indexes;
    std::vector<float> times;
    void operator()(int i) {
        indexes.push_back(i);
        times.push_back(Engine::Time::time());
    }
};

struct Fixture {
    TestHost host;
    ConsoleTagEnablerObject tags;
    Calls calls;
    Fixture() { KernixLog::SetConsoleTagEnablerObject(&tags); }
    // The log holds a pointer to the tags member; the destructor body runs before members are
    // destroyed, so the pointer is cleared in time.
    ~Fixture() { KernixLog::SetConsoleTagEnablerObject(nullptr); }
};

TEST(ExponentialBackOff, RetriesWithGrowingDelaysThenGivesUpAtTheMaximum) {
    Fixture f;
    // First delay 1 second, factor 2, at most 3 failures.
    ExponentialBackOff backOff([&](int i) { f.calls(i); }, 1.0f, 2.0f, 3);
    EXPECT_FALSE(backOff.IsPending());
    backOff.Start();
    EXPECT_EQ(f.calls.indexes, (std::vector<int>{0}));
    EXPECT_TRUE(backOff.IsPending());

    const float failedAt = Engine::Time::time();
    backOff.Failed();
    // CurrentDelay already names the next wait; the retry just scheduled still uses 1 second.
    EXPECT_EQ(backOff.CurrentDelay(), 2.0f);
    f.host.Advance(0.9);
    EXPECT_EQ(f.calls.indexes.size(), 1u) << "not before the delay";
    f.host.Advance(0.2);
    ASSERT_EQ(f.calls.indexes, (std::vector<int>{0, 1}));
    // Runs happen on frame steps, so two sixtieths of a second are allowed either way.
    EXPECT_NEAR(f.calls.times[1] - failedAt, 1.0f, 2.0f / 60);

    const float failedAgainAt = Engine::Time::time();
    backOff.Failed();
    f.host.Advance(1.9);
    EXPECT_EQ(f.calls.indexes.size(), 2u);
    f.host.Advance(0.2);
    ASSERT_EQ(f.calls.indexes, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(f.calls.times[2] - failedAgainAt, 2.0f, 2.0f / 60);

    // The third failure reaches the maximum, so it ends the series instead of scheduling index 3.
    backOff.Failed();
    EXPECT_TRUE(backOff.HasFailed());
    EXPECT_FALSE(backOff.IsPending());
    EXPECT_EQ(backOff.RepetitionIndex(), 3);
    f.host.Advance(10);
    EXPECT_EQ(f.calls.indexes.size(), 3u) << "nothing scheduled after giving up";
}

TEST(ExponentialBackOff, MaximumOfZeroGivesUpAtOnceAndMinusOneNever) {
    Fixture f;
    ExponentialBackOff none([&](int i) { f.calls(i); }, 0.1f, 1.0f, 0);
    none.Start();
    none.Failed();
    EXPECT_TRUE(none.HasFailed());

    // Factor 1 holds the delay at 0.1, so each advance of 0.15 lets exactly one retry run before
    // the next failure.
    ExponentialBackOff forever([&](int i) { f.calls(i); }, 0.1f, 1.0f, -1);
    forever.Start();
    for (int i = 1; i <= 20; ++i) {
        forever.Failed();
        f.host.Advance(0.15);
    }
    EXPECT_FALSE(forever.HasFailed());
    EXPECT_EQ(f.calls.indexes.size(), 22u);  // two starts and twenty retries
    // The log is shared: entry 0 comes from the first object, then indexes 0 to 20 from this one.
    EXPECT_EQ(f.calls.indexes.back(), 20);
}

TEST(ExponentialBackOff, SuccessRestoresTheDelayAndResetStopsTheRetry) {
    Fixture f;
    ExponentialBackOff backOff([&](int i) { f.calls(i); }, 1.0f, 3.0f, -1);
    backOff.Start();
    backOff.Failed();
    f.host.Advance(1.1);
    backOff.Failed();
    // Two failures with factor 3: 1 * 3 * 3 = 9, while the pending retry waits 3 seconds.
    EXPECT_EQ(backOff.CurrentDelay(), 9.0f);
    backOff.Succeded();
    EXPECT_TRUE(backOff.HasSucceded());
    EXPECT_EQ(backOff.CurrentDelay(), 1.0f);
    // Success restores the delay but leaves the count of repetitions; Reset is what returns it to
    // 0.
    EXPECT_EQ(backOff.RepetitionIndex(), 2);

    backOff.Reset();
    // Five seconds covers the 3-second retry, which would have added index 2.
    f.host.Advance(5);
    EXPECT_EQ(f.calls.indexes, (std::vector<int>{0, 1})) << "the pending retry was stopped";
    EXPECT_EQ(backOff.RepetitionIndex(), 0);
}

TEST(ExponentialBackOff, APendingRetryDiesWithItsBackOff) {
    Fixture f;
    {
        // The scope ends before the half second is up, so the retry must not call into the
        // destroyed object.
        ExponentialBackOff backOff([&](int i) { f.calls(i); }, 0.5f, 2.0f, -1);
        backOff.Start();
        backOff.Failed();
    }
    f.host.Advance(2);
    EXPECT_EQ(f.calls.indexes, (std::vector<int>{0}));
}

}  // namespace
