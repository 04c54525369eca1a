/*
 * Drives Sequence, a reusable list of steps run as a routine, against a host whose frames the
 * tests advance by hand. The calls follow one pattern: add steps, start a run, then advance frames
 * or seconds and compare what the steps recorded. A run without an initial delay executes its
 * first step inside the starting call, and an action step is followed by a one-frame wait, which
 * is why the expected frame numbers and counts are exact. The step lambdas capture test locals by
 * reference, so those locals are declared before the sequence and outlive it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/dispatch/Sequence.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Services::DevTools::Sequence;
using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

namespace {

// A host whose frames are counted, with a tag asset of the test's own.
struct SequenceHost {
    TestHost host;
    ConsoleTagEnablerObject tags;
    // Steps log through KernixLog, which is given the address of this fixture's own tag asset, so
    // a test can switch tags without touching a shared one.
    SequenceHost() { KernixLog::SetConsoleTagEnablerObject(&tags); }
    // The destructor body runs before the members are destroyed, so the logger lets go of the
    // pointer while tags still exists.
    ~SequenceHost() { KernixLog::SetConsoleTagEnablerObject(nullptr); }
    int frame() const { return Engine::Time::frameCount(); }
};

TEST(Sequence, FirstActionRunsInsideRunAndTheNextAfterTheFrameWaits) {
    SequenceHost h;
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    int aAt = -1, bAt = -1;
    seq->AddAction([&] { aAt = h.frame(); }).AddFrameDelay(2).AddAction([&] { bAt = h.frame(); });
    seq->Run(0);
    EXPECT_EQ(aAt, 0) << "inside the Run call";
    EXPECT_TRUE(seq->IsRunning());
    // The action at frame 0 yields to frame 1, and two frame waits lead to frame 3. Two frames are
    // therefore still too few for the second action, and the third one runs it.
    h.host.RunFrames(2);
    EXPECT_EQ(bAt, -1);
    h.host.RunFrames(1);
    EXPECT_EQ(bAt, 3) << "one frame after the action, then two frame waits";
    // The last action also waits a frame, so the run ends at frame 4 and not in the frame where
    // the action ran.
    h.host.RunFrames(1);
    EXPECT_FALSE(seq->IsRunning());
}

TEST(Sequence, RunRepeatPausesBetweenPassesAndNotAfterTheLast) {
    SequenceHost h;
    std::vector<float> at;
    auto seq = Sequence::Create();
    seq->AddAction([&] { at.push_back(Engine::Time::time()); });
    seq->RunRepeat(3, 0, 1);
    // The third pass starts a little after 2 seconds. A pause after it would keep the run alive
    // past 3 seconds, so finding it ended near 2.53 shows that there is none.
    h.host.Advance(2.5);
    ASSERT_EQ(at.size(), 3u);
    // A pause is followed on frame boundaries and comes after the action's own one-frame wait, so
    // pass n starts near n seconds plus n frames. The tolerance of about one frame absorbs the
    // rounding.
    const float frame = 1.0f / 60.0f;
    EXPECT_NEAR(at[0], 0.0f, 1e-4);
    EXPECT_NEAR(at[1], 1.0f + frame, frame + 1e-3);
    EXPECT_NEAR(at[2], 2.0f + 2 * frame, frame + 1e-3);
    h.host.RunFrames(2);
    EXPECT_FALSE(seq->IsRunning()) << "no pause after the last pass";
}

TEST(Sequence, PassCountsAndInitialDelay) {
    struct Case {
        int32_t repeats;
        float initialDelay;
        int expectedRuns;
    };
    // Zero and -5 repeats still give one pass, and a negative initial delay counts as no delay.
    const Case cases[] = {{1, 0, 1}, {0, 0, 1}, {-5, 0, 1}, {4, 0, 4}, {2, 0.5f, 2}, {1, -1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("repeats " + std::to_string(c.repeats) + ", delay " + std::to_string(c.initialDelay));
        SequenceHost h;
        int runs = 0;
        auto seq = Sequence::Create();
        seq->AddAction([&] { ++runs; });
        seq->RunRepeat(c.repeats, c.initialDelay, 0);
        // Only a positive delay moves the first pass out of the RunRepeat call.
        EXPECT_EQ(runs, c.initialDelay > 0 ? 0 : 1);
        h.host.RunFrames(60);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_FALSE(seq->IsRunning());
    }
}

TEST(Sequence, EndlessRepeatRunsOncePerFrameUntilStopped) {
    for (bool now : {false, true}) {
        SCOPED_TRACE(now ? "StopNow" : "Stop");
        SequenceHost h;
        int runs = 0;
        auto seq = Sequence::Create();
        seq->AddAction([&] { ++runs; });
        // A repeat count of -1 means endless, unlike -5 above. One pass runs inside the call and
        // one in each of the five frames, which makes six.
        seq->RunRepeat(-1, 0, 0);
        h.host.RunFrames(5);
        EXPECT_EQ(runs, 6);
        now ? seq->StopNow() : seq->Stop();
        h.host.RunFrames(5);
        EXPECT_EQ(runs, 6);
        EXPECT_FALSE(seq->IsRunning());
    }
}

TEST(Sequence, StopLetsThePassFinishWhileStopNowSkipsTheRest) {
    for (bool now : {false, true}) {
        SCOPED_TRACE(now ? "StopNow" : "Stop");
        SequenceHost h;
        std::vector<std::string> log;
        auto seq = Sequence::Create();
        seq->AddAction([&] { log.emplace_back("a"); })
            .AddAction([&] {
                log.emplace_back("b");
                now ? seq->StopNow() : seq->Stop();
            })
            .AddAction([&] { log.emplace_back("c"); });
        // The second step stops the run from within its own pass. Stop still lets "c" run but
        // prevents the second of the three passes, while StopNow ends the run right after "b".
        seq->RunRepeat(3, 0, 0);
        h.host.RunFrames(10);
        EXPECT_EQ(log,
                  now ? (std::vector<std::string>{"a", "b"}) : (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_FALSE(seq->IsRunning());
    }
}

TEST(Sequence, RunningOrStoppingAtTheWrongTimeWarns) {
    SequenceHost h;
    h.tags.SetAllTags(true);
    LogCapture log;
    int runs = 0;
    auto seq = Sequence::Create();
    seq->AddAction([&] { ++runs; }).AddFrameDelay(5);
    seq->Run(0);
    // A second Run during a pass only logs; it neither restarts nor queues the steps.
    seq->Run(0);
    EXPECT_EQ(runs, 1) << "the running pass is not disturbed";
    h.host.RunFrames(10);
    seq->Stop();
    seq->StopNow();
    // Stop and StopNow on an idle sequence differ in both tag and log level, so the expected lines
    // are not interchangeable.
    EXPECT_EQ(log.Take(), (std::vector<LogCapture::Line>{
                              {"[kernix]: Sequence is already Running", Engine::EngineLogType::Log},
                              {"[kernix]: Sequence is not Running", Engine::EngineLogType::Log},
                              {"[sequence]: Sequence is not Running", Engine::EngineLogType::Warning},
                          }));

    // The stop flags set while idle are cleared by the next run.
    seq->Run(0);
    h.host.RunFrames(10);
    EXPECT_EQ(runs, 2);
}

TEST(Sequence, AddSequenceCopiesTheStepsAsTheyAreThen) {
    SequenceHost h;
    std::vector<std::string> log;
    auto other = Sequence::Create();
    other->AddAction([&] { log.emplace_back("x"); });
    auto seq = Sequence::Create();
    seq->AddSequence(*other).AddAction([&] { log.emplace_back("y"); });
    // Both changes to the source come after AddSequence and must not reach the copy: "late" is not
    // added, and Clear does not remove "x".
    other->AddAction([&] { log.emplace_back("late"); });
    other->Clear();
    seq->Run(0);
    h.host.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y"}));
}

// A routine that spans two frames: r1 on its first step, r2 one frame later. It keeps the raw
// pointer across the yield, so the vector must outlive the routine.
Engine::Routine Twice(std::vector<std::string>* log) {
    log->push_back("r1");
    co_yield nullptr;
    log->push_back("r2");
}

TEST(Sequence, ARoutineStepIsRunOnceAndEndsAtOnceOnLaterPasses) {
    SequenceHost h;
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    seq->AddAction(Twice(&log)).AddAction([&] { log.push_back("a@" + std::to_string(h.frame())); });
    // The first pass logs r1 at frame 0, then r2 and the action at frame 1, since a finished
    // routine costs no extra frame. The second pass finds the same routine already at its end and
    // goes straight to the action at frame 2.
    seq->RunRepeat(2, 0, 0);
    h.host.RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "r2", "a@1", "a@2"}));
}

TEST(Sequence, FactoryShortcutMakesAFreshRoutinePerPass) {
    SequenceHost h;
    std::vector<std::string> log;
    // The lambda is called again for each pass, so r1 and r2 appear twice, unlike a routine object
    // added as a step.
    auto seq = Sequence::RunRepeat([&] { return Twice(&log); }, 2, 0, 0);
    h.host.RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "r2", "r1", "r2"}));
    EXPECT_FALSE(seq->IsRunning());
}

TEST(Sequence, DelaysWaitScaledOrRealTimeAndConditions) {
    SequenceHost h;
    Engine::Time::SetTimeScale(0.5f);
    std::vector<std::string> log;
    bool ready = false;
    auto seq = Sequence::Create();
    seq->AddRealTimeDelay(1.0f)
        .AddAction([&] { log.emplace_back("real"); })
        .AddDelay(1.0f)
        .AddAction([&] { log.emplace_back("scaled"); })
        .WaitUntil([&] { return ready; })
        .AddAction([&] { log.emplace_back("ready"); });
    seq->Run(0);
    // The real-time delay ignores the time scale and ends after about 1.0 second. The scaled delay
    // starts there and needs 2 real seconds, so it ends near 3.0: not yet at 2.6, but done at 3.2.
    h.host.Advance(1.1);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    h.host.Advance(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}))
        << "one scaled second takes two real ones at half speed";
    h.host.Advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
    h.host.RunFrames(3);
    // The condition is checked again as frames go by, so the step behind it runs within the next
    // two frames.
    ready = true;
    h.host.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled", "ready"}));
}

TEST(Sequence, AOneStepShortcutRunsAfterItsDelay) {
    SequenceHost h;
    int runs = 0;
    auto seq = Sequence::Run([&] { ++runs; }, 0.5f);
    h.host.Advance(0.4);
    EXPECT_EQ(runs, 0);
    h.host.Advance(0.2);
    EXPECT_EQ(runs, 1);
}

TEST(Sequence, AFailingStepEndsTheRunAndTheSequenceCanRunAgain) {
    SequenceHost h;
    LogCapture log;
    bool fail = true;
    int after = 0;
    auto seq = Sequence::Create();
    seq->AddAction([&] {
           if (fail) throw std::runtime_error("step failed");
       })
        .AddAction([&] { ++after; });
    // The exception does not leave Run: it is logged, the later steps are skipped and the sequence
    // is idle again when the call returns.
    seq->Run(0);
    EXPECT_TRUE(log.Contains("step failed", Engine::EngineLogType::Exception));
    EXPECT_FALSE(seq->IsRunning());
    EXPECT_EQ(after, 0);

    fail = false;
    seq->Run(0);
    h.host.RunFrames(3);
    EXPECT_EQ(after, 1);

    // Stopping the host's routines ends a run the same way.
    seq->AddFrameDelay(100);
    seq->Run(0);
    Pelnor::Tools::Runtime::MainThreadExecutor::StopAllRoutine();
    h.host.RunFrames(1);
    EXPECT_FALSE(seq->IsRunning());
}

}  // namespace
