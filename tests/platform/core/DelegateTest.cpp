#include <gtest/gtest.h>

#include "platform/core/Delegate.h"

namespace {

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
    EXPECT_EQ(ev.Count(), 3u);
    ev.Invoke(2);
    EXPECT_EQ(a.calls, 0);  // +2 -2
    EXPECT_EQ(b.calls, 2);
    ev -= D(&a, &Listener::OnEvent);
    ev.Invoke(1);
    EXPECT_EQ(a.calls, -1);
    EXPECT_EQ(b.calls, 3);
}

TEST(Delegate, FreeFunctionsLambdasAndKeys) {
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
    EXPECT_EQ(lambdaCalls, 12);
    ev -= token;
    ev -= Platform::Delegate<void(int)>(FreeHandler);
    ev.Invoke(1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(lambdaCalls, 23);
}

TEST(Delegate, HandlersMayUnsubscribeDuringInvoke) {
    Platform::Event<> ev;
    int first = 0, second = 0;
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

}  // namespace
