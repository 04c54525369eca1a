/*
 * Verifies that work handed over from threads or from the main thread runs on the main thread, in
 * the frame, late-frame or fixed-step pass it was queued for. Actions wait in queues until a
 * dispatcher component, made on the main thread by first use or by a frame, has started and makes
 * its passes. Focus callbacks and routines go through the same dispatcher. The queues and the
 * instance are process-wide, so tests begin from a TestHost, which empties them, or call
 * ResetForTests. Many tests run a frame first so that the dispatcher is started before they
 * measure anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Stage.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/dispatch/Sequence.h"
#include "platform/core/Exceptions.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Runtime::MainThreadExecutor;

namespace {

using Queue = std::function<void(MainThreadExecutor::Action)>;

// Pairs a trace name with one queueing call, so a single test body can run against each of the
// three passes.
struct PassKind {
    const char* name;
    Queue queue;
};

const std::vector<PassKind>& PassKinds() {
    static const std::vector<PassKind> kinds = {
        {"frame", [](MainThreadExecutor::Action a) { MainThreadExecutor::ExecuteInFrame(std::move(a)); }},
        {"late frame",
         [](MainThreadExecutor::Action a) { MainThreadExecutor::ExecuteInLateFrame(std::move(a)); }},
        {"fixed step",
         [](MainThreadExecutor::Action a) { MainThreadExecutor::ExecuteInFixedStep(std::move(a)); }},
    };
    return kinds;
}

// One frame of the test host is longer than one fixed step, so every kind passes once a frame at
// least; the fixed-step kind can pass more than once per frame, so passes are counted by index.
struct PassCounter : Engine::Behaviour {
    // Serves as a frame index: actions read it when they run, which lets a test compare the frames
    // of two actions.
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(MainThreadExecutor, PoolThreadActionRunsOnTheMainThreadAtTheNextFramePass) {
    TestHost host;
    MainThreadExecutor::initMainThread(true);
    host.RunFrames(1);  // the host's first frame starts it

    std::thread::id ranOn;
    std::atomic<bool> ran{false};
    std::thread worker([&] {
        // The captured locals stay valid because the test runs the frame that executes the action
        // before it returns.
        MainThreadExecutor::ExecuteInFrame([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    worker.join();
    // The join comes first, so the worker has certainly finished queueing and a false flag cannot
    // just mean that it was slow.
    EXPECT_FALSE(ran) << "nothing runs on the worker";
    host.RunFrames(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadExecutor, WorkQueuedFromAWorkerBeforeTheHostExistsRunsOnceTheMainThreadMadeIt) {
    TestHost host;
    ASSERT_EQ(MainThreadExecutor::instance(), nullptr);
    std::vector<std::thread::id> ranOn;
    std::thread worker(
        [&] { MainThreadExecutor::ExecuteInFrame([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    worker.join();
    EXPECT_EQ(MainThreadExecutor::instance(), nullptr) << "no engine object is made on a worker";

    // No main-thread call makes the dispatcher in this test, so the frames themselves have to.
    // Three of them also give the action the chance to run twice, which the size check below would
    // reveal.
    host.RunFrames(3);
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    EXPECT_EQ(MainThreadExecutor::instance()->sceneObject()->name(), "MainThreadExecuter");
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST(MainThreadExecutor, EachPassKindRunsInQueueOrderAndDefersWorkQueuedDuringItsPass) {
    for (const auto& kind : PassKinds()) {
        SCOPED_TRACE(kind.name);
        TestHost host;
        std::vector<std::string> log;
        // This first call on the main thread also makes the dispatcher. The nested action is
        // queued while the pass is running, so it has to land behind "second", which was queued
        // earlier.
        kind.queue([&] {
            log.emplace_back("first");
            kind.queue([&] { log.emplace_back("nested"); });
        });
        kind.queue([&] { log.emplace_back("second"); });

        host.RunFrames(1);  // the dispatcher was made by the first call; it starts this frame
        host.RunFrames(1);
        // Not an exact count, because the fixed-step pass can run more than once in a frame and
        // may already have reached "nested".
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "first");
        EXPECT_EQ(log[1], "second") << "queued in one frame, run in one pass in order";
        host.RunFrames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "nested"}));
    }
}

TEST(MainThreadExecutor, NestedFramePassWorkWaitsExactlyOneFrame) {
    TestHost host;
    auto& counter = host.Spawn("counter").AddComponent<PassCounter>();
    MainThreadExecutor::initMainThread(true);
    host.RunFrames(1);
    int outerAt = -1, innerAt = -1;
    MainThreadExecutor::ExecuteInFrame([&] {
        outerAt = counter.updates;
        MainThreadExecutor::ExecuteInFrame([&] { innerAt = counter.updates; });
    });
    host.RunFrames(3);
    // Both values are read inside a pass, so it does not matter whether Update comes before or
    // after the pass in a frame. If neither action ran, both would still be -1 and the difference
    // of 0 would fail.
    EXPECT_EQ(innerAt - outerAt, 1);
}

TEST(MainThreadExecutor, NullActionsAreRefusedExceptOnTheFixedStep) {
    TestHost host;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const std::vector<Case> refused = {
        {"frame", [] { MainThreadExecutor::ExecuteInFrame(nullptr); }},
        {"late frame", [] { MainThreadExecutor::ExecuteInLateFrame(nullptr); }},
        {"focus once", [] { MainThreadExecutor::ExecuteOnFocusChange(nullptr); }},
        {"each focus", [] { MainThreadExecutor::ExecuteOnEachFocusChange(nullptr); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Caught by hand instead of with EXPECT_THROW so that the reported parameter name can be
        // checked too.
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Platform::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "action");
        }
    }
    EXPECT_NO_THROW(MainThreadExecutor::ExecuteInFixedStep(nullptr));
    // The null fixed-step action is still queued or dropped at this point; running frames shows
    // that the pass copes with it as well.
    host.RunFrames(2);
}

TEST(MainThreadExecutor, OneShotFocusCallbacksRunAtTheNextChangeOnlyAndBeforePermanentOnes) {
    TestHost host;
    std::vector<std::string> log;
    MainThreadExecutor::ExecuteOnEachFocusChange(
        [&](bool f) { log.push_back(std::string("each:") + (f ? "in" : "out")); });
    // Registered after the permanent callback on purpose: the log must show the one-shot callbacks
    // first all the same.
    MainThreadExecutor::ExecuteOnFocusChange(
        [&](bool f) { log.push_back(std::string("once:") + (f ? "in" : "out")); });
    MainThreadExecutor::ExecuteOnFocusChange([&](bool) { log.emplace_back("once2"); });
    host.RunFrames(1);

    host.SetFocus(false);
    host.SetFocus(true);
    // Losing focus runs both one-shot callbacks in the order they were registered, then the
    // permanent one. Regaining it reaches only the permanent one.
    EXPECT_EQ(log, (std::vector<std::string>{"once:out", "once2", "each:out", "each:in"}));
}

TEST(MainThreadExecutor, AOneShotCallbackThatRegistersAgainHearsTheNextChange) {
    TestHost host;
    std::vector<bool> seen;
    std::function<void(bool)> again = [&](bool f) {
        seen.push_back(f);
        // Registering from inside the callback must count for the next change. If the current
        // change picked it up too, this callback would keep calling itself through the list.
        MainThreadExecutor::ExecuteOnFocusChange(again);
    };
    MainThreadExecutor::ExecuteOnFocusChange(again);
    host.SetFocus(false);
    host.SetFocus(true);
    host.SetFocus(false);
    // One entry for each of the three changes: a lost registration would give fewer, a callback
    // run twice in one change more.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(MainThreadExecutor, AFailingActionIsLoggedAndTheRestOfItsBatchStillRuns) {
    TestHost host;
    LogCapture log;
    std::vector<int> ran;
    MainThreadExecutor::ExecuteInFrame([&] { ran.push_back(1); });
    // Placed between two good actions, so that the 3 in the result proves the batch went on after
    // the throw.
    MainThreadExecutor::ExecuteInFrame([] { throw std::runtime_error("store write failed"); });
    MainThreadExecutor::ExecuteInFrame([&] { ran.push_back(3); });
    bool focusAfterFailure = false;
    MainThreadExecutor::ExecuteOnFocusChange([](bool) { throw std::runtime_error("focus failed"); });
    MainThreadExecutor::ExecuteOnFocusChange([&](bool) { focusAfterFailure = true; });

    host.RunFrames(2);
    host.SetFocus(false);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(focusAfterFailure);
    EXPECT_TRUE(log.Contains("store write failed", Engine::EngineLogType::Exception));
    EXPECT_TRUE(log.Contains("focus failed", Engine::EngineLogType::Exception));
}

TEST(MainThreadExecutor, ADispatcherPlacedInAStageMakesTheHostAndFocusCallbacksRunOncePerChange) {
    TestHost host;
    Engine::Stages::Register(41, "WithDispatcher", [] {
        Engine::SceneObject::Create("placed")->AddComponent<MainThreadExecutor>();
    });
    ASSERT_TRUE(Engine::Stages::LoadStage(41));
    // The stage is already loaded, so its registration can go at once and does not stay behind for
    // other tests.
    Engine::Stages::Unregister(41);

    MainThreadExecutor* used = MainThreadExecutor::instance();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->sceneObject()->name(), "MainThreadExecuter") << "the code-made host is the one in use";
    // The placed component and the code-made one exist side by side, so the counts below would
    // double if both of them dispatched.
    EXPECT_EQ(Engine::FindObjectsOfType<MainThreadExecutor>().size(), 2u);

    int each = 0, once = 0, frames = 0;
    MainThreadExecutor::ExecuteOnEachFocusChange([&](bool) { ++each; });
    MainThreadExecutor::ExecuteOnFocusChange([&](bool) { ++once; });
    MainThreadExecutor::ExecuteInFrame([&] { ++frames; });
    host.RunFrames(2);
    host.SetFocus(false);
    host.SetFocus(true);
    // Two focus changes follow, so the permanent callback counts 2, the one-shot 1 and the frame
    // action 1.
    EXPECT_EQ(each, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(frames, 1);
}

TEST(MainThreadExecutor, WithoutARunningGameNoHostIsMadeAndQueuedWorkWaits) {
    // No TestHost is created here to empty the queues, so leftovers of earlier tests are removed
    // by hand.
    MainThreadExecutor::ResetForTests();
    int ran = 0;
    MainThreadExecutor::ExecuteInFrame([&] { ++ran; });
    // Unlike the action above, a routine is not kept for later when no game is running.
    MainThreadExecutor::ExecuteRoutine([]() -> Engine::Routine { co_return; }());  // dropped
    EXPECT_EQ(MainThreadExecutor::instance(), nullptr);

    Engine::Host host;  // not a TestHost: it would drop the queue as a new run does
    // With a host in place this call makes the dispatcher, which then finds both actions waiting.
    MainThreadExecutor::ExecuteInFrame([&] { ran += 10; });
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    host.RunFrames(2);
    // The different amounts tell the cases apart: losing the first action would give 10, running
    // it twice 12.
    EXPECT_EQ(ran, 11) << "the action queued before the game ran is not lost";
    MainThreadExecutor::ResetForTests();
}

TEST(MainThreadExecutor, ATestHostStartsWithTheQueuesEmpty) {
    int ran = 0;
    MainThreadExecutor::ExecuteInFrame([&] { ++ran; });  // an earlier test's leftover
    // Constructing the host discards what was queued above; otherwise the action would run in the
    // frames below and raise `ran` to 1.
    TestHost host;
    host.RunFrames(2);
    EXPECT_EQ(ran, 0);
}

TEST(MainThreadExecutor, LosingTheHostClearsTheInstanceAndTheNextUseMakesANewOne) {
    TestHost host;
    MainThreadExecutor::initMainThread(true);
    MainThreadExecutor* first = MainThreadExecutor::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject()->stage(), Engine::Stages::KeptStage()) << "kept across stage loads";
    Engine::Destroy(first->sceneObject());
    // The instance is checked only after a frame, which gives the destruction time to take effect.
    host.RunFrames(1);
    EXPECT_EQ(MainThreadExecutor::instance(), nullptr);

    int ran = 0;
    // Queueing on the main thread is enough to replace the lost dispatcher; no second call of
    // initMainThread is needed.
    MainThreadExecutor::ExecuteInFrame([&] { ++ran; });
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    host.RunFrames(2);
    EXPECT_EQ(ran, 1);
}

// Counts once before each yield and never ends by itself, so it can only be stopped from outside.
// It writes through the pointer, so the int has to outlive the routine.
Engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_yield nullptr;
    }
}

TEST(MainThreadExecutor, RoutinesStartOnTheHostAtTheNextFramePassAndStopAllStopsThem) {
    TestHost host;
    int frames = 0;
    MainThreadExecutor::ExecuteRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 0) << "started by the next per-frame pass";
    host.RunFrames(3);
    EXPECT_GT(frames, 0);
    MainThreadExecutor::StopAllRoutine();
    // Read after the stop, so the frames that follow have to leave exactly this value.
    const int stoppedAt = frames;
    host.RunFrames(3);
    EXPECT_EQ(frames, stoppedAt);
}

TEST(MainThreadExecutor, AHostFirstMadeForASequenceIsHidden) {
    TestHost host;
    auto sequence = Pelnor::Services::DevTools::Sequence::Create();
    sequence->AddFrameDelay(1);
    // This has to be the first use of the dispatcher in the test, because the hide flags are
    // expected on a dispatcher made for a sequence.
    sequence->Run(0);
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    EXPECT_EQ(MainThreadExecutor::instance()->sceneObject()->hideFlags(), Engine::HideFlags::HideAndDontSave);
}

TEST(MainThreadExecutor, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    TestHost host;
    MainThreadExecutor::initMainThread(true);
    host.RunFrames(1);
    constexpr int producers = 4, perProducer = 2000;
    // Sized before the threads start and filled only by actions on the main thread, so the vectors
    // need no lock although four threads queue work for them.
    std::vector<std::vector<int>> seen(producers);
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    threads.reserve(producers);

    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i)
                MainThreadExecutor::ExecuteInFrame([&, p, i] { seen[p].push_back(i); });
            // Set after the last action is queued, so the frame loop cannot stop while a producer
            // still has work to hand over.
            ++finished;
        });
    // Called only from the test's own thread, the one that also runs the actions, so the sizes
    // cannot change while they are added up. The goal is 4 * 2000 = 8000.
    auto total = [&] {
        size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    // Frames run while the producers queue; a bounded number of frames, not a time limit.
    for (int frame = 0; frame < 1000000 && (finished < producers || total() < producers * perProducer);
         ++frame)
        host.RunFrames(1);
    for (auto& t : threads) t.join();
    for (int p = 0; p < producers; ++p) {
        // Stops the test on a wrong count before the loop below indexes up to perProducer. Order
        // is checked for each producer alone, since the threads may interleave freely.
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

}  // namespace
