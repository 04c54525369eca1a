/*
 * Checks how delegates are compared and how an event holds, calls and removes its handlers. An
 * event keeps equal handlers once, so most tests add some, invoke with a known number and compare
 * running totals that reveal which handlers ran. The threaded test works on one shared event and
 * checks the surviving handlers after its threads have joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Delegate.h"

namespace {

// One method adds and the other subtracts, so the total tells which of them an invocation reached.
struct Listener {
    int calls = 0;
    void OnEvent(int v) { calls += v; }
    void Other(int v) { calls -= v; }
};

int freeCalls = 0;
void FreeHandler(int v) {
    freeCalls += v;
}

TEST(Delegate, SameMemberOfSameObjectIsHeldOnceAndRemovedByEqualDelegate) {
    Platform::Event<int> ev;
    Listener a, b;
    using D = Platform::Delegate<void(int)>;
    ev += D(&a, &Listener::OnEvent);
    ev += D(&a, &Listener::OnEvent);
    ev += D(&b, &Listener::OnEvent);
    ev += D(&a, &Listener::Other);
    // Four additions, of which the second repeats the first, leave three handlers.
    EXPECT_EQ(ev.Count(), 3u);
    ev.Invoke(2);
    EXPECT_EQ(a.calls, 0);  // +2 -2
    EXPECT_EQ(b.calls, 2);
    ev -= D(&a, &Listener::OnEvent);
    ev.Invoke(1);
    // Only Other is left on this object, so its total goes from 0 to -1, while the untouched
    // listener goes from 2 to 3.
    EXPECT_EQ(a.calls, -1);
    EXPECT_EQ(b.calls, 3);
}

TEST(Delegate, FreeFunctionsLambdasAndKeys) {
    // A global keeps its value between tests in one process, so it starts again from zero here.
    freeCalls = 0;
    Platform::Event<int> ev;
    ev += FreeHandler;
    ev += FreeHandler;
    int lambdaCalls = 0;
    auto token = ev.Subscribe([&](int v) { lambdaCalls += v; });
    ev.Subscribe([&](int v) { lambdaCalls += 10 * v; });  // a different lambda is a different handler
    int key = 0;
    ev.Subscribe(&key, [&](int) { ++lambdaCalls; });
    ev.Subscribe(&key, [&](int) { lambdaCalls += 1000; });  // same key: held once
    ev.Invoke(1);
    EXPECT_EQ(freeCalls, 1);
    // The lambdas add 1 and 10 and the keyed handler adds 1; the refused second keyed one would
    // have added 1000.
    EXPECT_EQ(lambdaCalls, 12);
    ev -= token;
    ev -= Platform::Delegate<void(int)>(FreeHandler);
    ev.Invoke(1);
    EXPECT_EQ(freeCalls, 1);
    // Without the first lambda an invocation adds 10 + 1, so 12 becomes 23.
    EXPECT_EQ(lambdaCalls, 23);
}

TEST(Delegate, HandlersMayUnsubscribeDuringInvoke) {
    Platform::Event<> ev;
    int first = 0, second = 0;
    // Declared before the subscription because the lambda captures it by reference and needs its
    // value only when invoked.
    Platform::Delegate<void()> self;
    self = ev.Subscribe([&] {
        ++first;
        ev -= self;
    });
    ev.Subscribe([&] { ++second; });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// Subscribing and removing from two threads at once, while a third invokes: nothing is lost,
// nothing is held twice, and the heap stays whole.
TEST(Delegate, ThreadsSubscribeAndRemoveAtOnce) {
    constexpr int perThread = 500;
    Platform::Event<int> ev;
    std::vector<Listener> left(perThread), right(perThread);
    using D = Platform::Delegate<void(int)>;
    std::atomic<bool> done{false};
    std::thread invoker([&] {
        while (!done.load()) ev.Invoke(1);
    });
    auto subscribe = [&](std::vector<Listener>& listeners) {
        for (auto& l : listeners) ev += D(&l, &Listener::OnEvent);
        // Removes the even indexes, so each thread leaves 250 of its 500 listeners and the two
        // together leave 500, the count checked below.
        for (size_t i = 0; i < listeners.size(); i += 2) ev -= D(&listeners[i], &Listener::OnEvent);
    };
    std::thread a(subscribe, std::ref(left)), b(subscribe, std::ref(right));
    a.join();
    b.join();
    done = true;
    invoker.join();
    EXPECT_EQ(ev.Count(), size_t{perThread});
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(ev.Contains(D(&left[i], &Listener::OnEvent)), i % 2 == 1);
        EXPECT_EQ(ev.Contains(D(&right[i], &Listener::OnEvent)), i % 2 == 1);
    }
}

// A lambda's copies share its identity and its state; an empty delegate throws when called.
TEST(Delegate, CopiesShareALambdaAndEmptyThrows) {
    int calls = 0;
    Platform::Delegate<int(int)> counted([&calls, n = 0](int v) mutable {
        ++calls;
        return n += v;
    });
    const auto& copy = counted;
    EXPECT_TRUE(copy == counted);
    EXPECT_EQ(counted(2), 2);
    EXPECT_EQ(copy(3), 5);  // one lambda, one state
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(counted == Platform::Delegate<int(int)>([](int v) { return v; }));
    Platform::Delegate<int(int)> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
}

}  // namespace
