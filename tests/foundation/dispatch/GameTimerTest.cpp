#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/dispatch/GameTimer.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Runtime::GameTimer;

namespace {

// Real time is driven by the manual clock: Advance moves it to the given second.
void AdvanceTo(TestHost& host, double second) {
    host.Advance(second - Engine::Time::realtimeSinceStartupAsDouble());
}

TEST(GameTimer, DoesNotCountTimeOutOfFocus) {
    struct Case {
        const char* name;
        bool startsUnfocused;  // the first gain of focus comes at second 1
        double initAt;
        float expectedAt30;
    };
    const Case cases[] = {
        {"first read after the first gain of focus", false, 1.0, 15.0f},
        {"first read at 0.5 s, first gain of focus at 1 s", true, 0.5, 14.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        if (c.startsUnfocused) host.SetFocus(false);
        AdvanceTo(host, c.initAt);
        GameTimer::GetTime();
        if (c.startsUnfocused) {
            AdvanceTo(host, 1.0);
            host.SetFocus(true);
        }
        AdvanceTo(host, 10.0);
        host.SetFocus(false);
        AdvanceTo(host, 25.0);
        host.SetFocus(true);
        AdvanceTo(host, 30.0);
        EXPECT_NEAR(GameTimer::GetTime(), c.expectedAt30, 1e-3);
    }
}

TEST(GameTimer, HearsEveryFocusChange) {
    TestHost host;
    AdvanceTo(host, 1.0);
    EXPECT_NEAR(GameTimer::GetTime(), 1.0f, 1e-3);
    for (int round = 0; round < 3; ++round) {
        host.SetFocus(false);
        host.Advance(2.0);
        host.SetFocus(true);
        host.Advance(1.0);
    }
    // 1 s, then three rounds of 2 s away and 1 s back.
    EXPECT_NEAR(GameTimer::GetTime(), 4.0f, 1e-3);
}

TEST(GameTimer, ANewHostCountsAfresh) {
    {
        TestHost host;
        host.Advance(1.0);
        GameTimer::GetTime();
        host.SetFocus(false);
        host.Advance(5.0);
    }
    Engine::Host plain;  // not a TestHost: nothing is reset by hand
    plain.Advance(2.0);
    EXPECT_NEAR(GameTimer::GetTime(), 2.0f, 1e-3)
        << "no time out of focus carried over from the earlier host";
    plain.SetFocus(false);
    plain.Advance(1.0);
    plain.SetFocus(true);
    plain.Advance(1.0);
    EXPECT_NEAR(GameTimer::GetTime(), 3.0f, 1e-3);
}

}  // namespace
