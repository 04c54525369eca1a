/*
 * Runs coroutines on a Behaviour in a host with fixed frame times and checks the frame on which
 * each one resumes. Starting a routine runs it at once to its first yield, and RunFrames then
 * drives the rest. The routines report through pointers to the test's locals, which must stay
 * alive while frames run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "tests/support/engine/TestHost.h"

namespace {

class Owner : public Engine::Behaviour {};

Engine::Routine WaitThenMark(float seconds, int* resumedAtFrame) {
    co_yield Engine::WaitForSeconds{seconds};
    *resumedAtFrame = Engine::Time::frameCount();
}

// The co_return makes this a coroutine although it never yields, so it is finished when
// StartRoutine returns.
Engine::Routine Immediate(int* counter) {
    ++*counter;
    co_return;
}

// Counts once at the start and once per frame: after n frames the counter is n + 1, until
// something stops it.
Engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_yield nullptr;
    }
}

Engine::Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_yield nullptr;
    log->push_back("child end");
}

Engine::Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // Yielding another routine suspends this one until the child has finished.
    co_yield Child(log);
    log->push_back("parent end");
}

Engine::Routine Throws(int* after) {
    co_yield nullptr;
    throw std::runtime_error("boom");
    ++*after;
}

struct Fixture {
    TestHost host{[] {
        auto o = TestHost::DefaultOptions();
        o.frameTime = 1.0 / 64.0;  // exact in binary, so frame counts are exact
        return o;
    }()};
    // Initialized from host, so it must stay declared after it.
    Owner& owner = host.Spawn("owner").AddComponent<Owner>();
};

TEST(Routine, HalfSecondWaitAtSixtyFourthFramesResumesOnFrame32) {
    Fixture f;
    int resumed = -1;
    // 0.5 s at 1/64 s per frame is 32 frames; after 31 only 0.484 s have passed.
    f.owner.StartRoutine(WaitThenMark(0.5f, &resumed));
    f.host.RunFrames(31);
    EXPECT_EQ(resumed, -1);
    f.host.RunFrames(1);
    EXPECT_EQ(resumed, 32);
}

TEST(Routine, WaitForSecondsNeverEndsAtTimeScaleZero) {
    Fixture f;
    int resumed = -1;
    Engine::Time::SetTimeScale(0);
    f.owner.StartRoutine(WaitThenMark(0.1f, &resumed));
    f.host.RunFrames(200);
    EXPECT_EQ(resumed, -1);
    Engine::Time::SetTimeScale(1);
    // The wait starts counting only now: 0.1 s x 64 is 6.4, so 7 frames are enough and 8 leave one
    // spare.
    f.host.RunFrames(8);
    EXPECT_NE(resumed, -1);
}

TEST(Routine, FinishedWithoutYieldingWhenStartReturnsAndStoppingItIsNoOp) {
    Fixture f;
    int counter = 0;
    auto handle = f.owner.StartRoutine(Immediate(&counter));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(handle.IsDone());
    f.owner.StopRoutine(handle);
    f.owner.StopRoutine(handle);
    f.host.RunFrames(2);
    EXPECT_EQ(counter, 1);
}

TEST(Routine, StopAndDeactivationDropRoutines) {
    Fixture f;
    int a = 0, b = 0;
    auto ha = f.owner.StartRoutine(CountFrames(&a));
    f.owner.StartRoutine(CountFrames(&b));
    EXPECT_EQ(a, 1) << "runs synchronously up to its first yield";
    f.host.RunFrames(2);
    EXPECT_EQ(a, 3);
    f.owner.StopRoutine(ha);
    f.host.RunFrames(2);
    EXPECT_EQ(a, 3);
    // 1 at the start plus 2 + 2 frames; stopping the first routine did not touch this one.
    EXPECT_EQ(b, 5);
    f.owner.sceneObject()->SetActive(false);
    f.host.RunFrames(2);
    f.owner.sceneObject()->SetActive(true);
    f.host.RunFrames(2);
    EXPECT_EQ(b, 5) << "deactivation stopped it for good";
    EXPECT_EQ(f.host.Routines().ActiveCount(), 0u);
}

TEST(Routine, NestedRoutineRunsInsideParent) {
    Fixture f;
    std::vector<std::string> log;
    f.owner.StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // One frame finishes the child and also resumes the parent, with no extra frame between them.
    f.host.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST(Routine, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Fixture f;
    std::vector<std::string> errors;
    Engine::LogCallbacks::AddListener(Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType t) {
            if (t == Engine::EngineLogType::Exception) errors.push_back(m);
        }));
    int after = 0, other = 0;
    f.owner.StartRoutine(Throws(&after));
    f.owner.StartRoutine(CountFrames(&other));
    f.host.RunFrames(3);
    EXPECT_EQ(after, 0);
    // 1 + 3 frames: the neighbour kept running after the exception.
    EXPECT_EQ(other, 4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(Routine, WaitUntilIsCheckedOncePerFrame) {
    Fixture f;
    int checks = 0;
    bool flag = false, done = false;
    // The pointers are parameters, not captures: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the end of the statement.
    f.owner.StartRoutine([](int* checks, bool* flag, bool* done) -> Engine::Routine {
        co_yield Engine::WaitUntil{[=] {
            ++*checks;
            return *flag;
        }};
        *done = true;
    }(&checks, &flag, &done));
    f.host.RunFrames(3);
    // Three frames, three checks: starting the routine does not test the condition itself, or this
    // would be 4.
    EXPECT_EQ(checks, 3);
    flag = true;
    f.host.RunFrames(1);
    EXPECT_TRUE(done);
}

}  // namespace
