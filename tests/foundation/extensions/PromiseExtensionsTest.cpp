/*
 * Tests for promise continuations that are moved to the main thread and run from its frame passes.
 * Promises are settled either directly or from a joined worker thread, then single frames are run
 * and a shared trace shows where the continuation fell. Success handlers run in the update pass
 * and failure handlers in the late one, while an outcome that a handler does not deal with passes
 * on at once, without a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "foundation/extensions/PromiseExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Runtime::MainThreadExecutor;
using Platform::Promise;
namespace PX = Pelnor::Tools::Extensions::PromiseExtensions;

namespace {

// Writes "update" and "late" into the trace from behaviours that run after the dispatcher's, so
// the trace tells which pass ran a continuation.
struct PassTrace : Engine::Behaviour {
    // Both callbacks use this pointer unchecked, so it must be set before the next frame runs.
    std::vector<std::string>* trace = nullptr;
    void Update() override { trace->push_back("update"); }
    void LateUpdate() override { trace->push_back("late"); }
};

// The order in the constructor matters. The dispatcher is set up and given a frame first, and the
// tracing behaviour is spawned afterwards, so within each pass the dispatcher comes before the
// trace entry.
struct Fixture {
    TestHost host;
    std::vector<std::string> trace;
    Fixture() {
        MainThreadExecutor::initMainThread(false);
        host.RunFrames(1);
        host.Spawn("trace").AddComponent<PassTrace>().trace = &trace;
    }
};

// Gets the text by rethrowing, so the pointer must not be null, and an exception not derived from
// std::exception leaves this function.
std::string Message(std::exception_ptr e) {
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& x) {
        return x.what();
    }
}

TEST(PromiseExtensions, ThenRunsOnTheNextFramePassThenResolvesWithTheValue) {
    Fixture f;
    Promise<int> source;
    std::thread::id ranOn;
    auto next = PX::ThenInMainThread(source, [&](const int& v) {
        ranOn = std::this_thread::get_id();
        f.trace.push_back("then " + std::to_string(v));
    });
    // The join guarantees that the source is already resolved. The result is still pending after
    // it, so the handler did not run on the worker.
    std::thread([source] { source.Resolve(7); }).join();
    EXPECT_TRUE(next.IsPending());
    f.host.RunFrames(1);
    EXPECT_EQ(f.trace, (std::vector<std::string>{"then 7", "update", "late"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    int value = 0;
    // The promise has resolved by now, so this callback runs inside the call and the value can be
    // read on the next line.
    next.Then([&](int v) { value = v; });
    EXPECT_EQ(value, 7);
}

TEST(PromiseExtensions, ThenWithAPromiseSettlesAsThatPromise) {
    Fixture f;
    Promise<int> source;
    Promise<std::string> inner;
    auto next = PX::ThenInMainThread(source, [&](const int& v) {
        f.trace.emplace_back("then");
        return v > 0 ? inner : Promise<std::string>::Rejected(Platform::InvalidOperationException("no"));
    });
    source.Resolve(1);
    f.host.RunFrames(1);
    // The handler has run, but the result now waits for the promise it returned.
    EXPECT_TRUE(next.IsPending());
    // Settling the inner promise settles the result directly; no further frame is needed.
    inner.Resolve("done");
    std::string value;
    next.Then([&](const std::string& v) { value = v; });
    EXPECT_EQ(value, "done");

    Promise<> plain;
    auto fromVoid = PX::ThenInMainThread(plain, [] { return Promise<int>::Resolved(3); });
    plain.Resolve();
    f.host.RunFrames(1);
    EXPECT_TRUE(fromVoid.IsResolved());
}

TEST(PromiseExtensions, RejectionPassesThroughThenAtOnceOnTheRejectingThread) {
    Fixture f;
    Promise<int> source;
    bool ran = false;
    auto next = PX::ThenInMainThread(source, [&](const int&) { ran = true; });
    auto chained = PX::ThenInMainThread(source, [&](const int&) { return Promise<int>::Resolved(1); });
    // No frame runs between this rejection and the checks, so both forms of continuation must pass
    // the failure on without the dispatcher.
    std::thread([source] { source.Reject(Platform::TimeoutException("worker gave up")); }).join();
    EXPECT_TRUE(next.IsRejected());
    EXPECT_TRUE(chained.IsRejected());
    next.Catch([&](const std::exception_ptr& e) { EXPECT_EQ(Message(e), "worker gave up"); });
    // The frame gives a wrongly queued handler its chance to run before the flag is checked.
    f.host.RunFrames(1);
    EXPECT_FALSE(ran);
}

TEST(PromiseExtensions, ContinuationThatThrowsRejectsItsPromise) {
    Fixture f;
    Promise<int> source;
    auto next = PX::ThenInMainThread(source, [](const int&) { throw std::runtime_error("handler broke"); });
    // The explicit return type is needed: a body that only throws would be deduced as void and
    // would test the plain form a second time.
    auto viaPromise =
        PX::ThenInMainThread(source, [](const int&) -> Promise<int> { throw std::runtime_error("too"); });
    source.Resolve(1);
    f.host.RunFrames(1);
    ASSERT_TRUE(next.IsRejected());
    EXPECT_TRUE(viaPromise.IsRejected());
    next.Catch([](const std::exception_ptr& e) { EXPECT_EQ(Message(e), "handler broke"); });
}

TEST(PromiseExtensions, CatchRunsOnTheLateFramePassThenRejects) {
    Fixture f;
    Promise<int> source;
    std::string seen;
    auto caught = PX::CatchInMainThread(source, [&](std::exception_ptr e) {
        seen = Message(std::move(e));
        f.trace.emplace_back("catch");
    });
    std::thread([source] { source.Reject(Platform::InvalidOperationException("from a worker")); }).join();
    EXPECT_TRUE(caught.IsPending());
    f.host.RunFrames(1);
    // The handler falls between the two trace entries: after the update pass, but ahead of the
    // tracing behaviour in the late one.
    EXPECT_EQ(f.trace, (std::vector<std::string>{"update", "catch", "late"}));
    EXPECT_EQ(seen, "from a worker");
    // Handling the failure does not turn it into success; the returned promise is rejected as
    // well.
    ASSERT_TRUE(caught.IsRejected());

    Promise<int> fine;
    bool called = false;
    auto passed = PX::CatchInMainThread(fine, [&](const std::exception_ptr&) { called = true; });
    fine.Resolve(5);
    EXPECT_TRUE(passed.IsResolved()) << "a resolution passes at once";
    f.host.RunFrames(1);
    EXPECT_FALSE(called);
}

TEST(PromiseExtensions, FinallyRunsOnTheMainThreadAfterEitherOutcome) {
    Fixture f;
    Promise<int> ok, bad;
    int runs = 0;
    auto a = PX::FinallyInMainThread(ok, [&] { ++runs; });
    auto b = PX::FinallyInMainThread(bad, [&] { ++runs; });
    ok.Resolve(1);
    bad.Reject(Platform::InvalidOperationException("x"));
    // Both results settle at once with the outcome of their source, before either callback has
    // run; the callbacks wait for the next frame.
    EXPECT_TRUE(a.IsResolved());
    EXPECT_TRUE(b.IsRejected());
    EXPECT_EQ(runs, 0);
    f.host.RunFrames(1);
    EXPECT_EQ(runs, 2);
    b.Catch([](const std::exception_ptr&) {});
}

}  // namespace
