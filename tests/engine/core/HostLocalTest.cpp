/*
 * Checks that values, event subscriptions and static references tied to a host end with that host.
 * The probe types write a line to a shared journal as they are destroyed, so a test can compare
 * the order of teardown with a list. Each test lets one host go out of scope and then looks at the
 * same static names again, with no host or with a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "tests/support/engine/TestHost.h"

namespace {

// Points at a vector local to the running test. The two destructors check it for null, but
// OnDestroy does not, so it must be set whenever a Noting can be destroyed.
std::vector<std::string>* journal = nullptr;

struct Counter {
    int value = 0;
    ~Counter() {
        if (journal) journal->push_back("Counter");
    }
};

struct Later {
    // Made after Counter and reading it when it goes: locals go newest first.
    Later() { Engine::HostLocal<Counter>::Get(); }
    ~Later() {
        if (journal)
            journal->push_back(Engine::HostLocal<Counter>::Find() ? "Later, Counter still there" : "Later");
    }
};

class Noting : public Engine::Behaviour {
public:
    void OnDestroy() override {
        journal->push_back(Engine::HostLocal<Counter>::Find() ? "OnDestroy, Counter still there"
                                                              : "OnDestroy");
    }
};

struct ResetTag;
Engine::HostEvent<ResetTag> onReset;

TEST(HostLocal, OnePerHostGoneAfterTheHostsObjectsNewestFirst) {
    std::vector<std::string> lines;
    journal = &lines;
    EXPECT_EQ(Engine::HostLocal<Counter>::Find(), nullptr) << "no host";
    EXPECT_THROW(Engine::HostLocal<Counter>::Get(), std::logic_error);
    {
        TestHost host;
        EXPECT_EQ(Engine::HostLocal<Counter>::Find(), nullptr) << "made on first use only";
        // Later is asked for first, yet Counter is built first because Later's constructor fetches
        // it. Counter is thus the older local and outlives Later.
        Engine::HostLocal<Later>::Get();
        Engine::HostLocal<Counter>::Get().value = 5;
        EXPECT_EQ(Engine::HostLocal<Counter>::Get().value, 5);
        host.Spawn("noting").AddComponent<Noting>();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"OnDestroy, Counter still there", "Later, Counter still there",
                                               "Counter"}));
    {
        TestHost host;
        EXPECT_EQ(Engine::HostLocal<Counter>::Find(), nullptr);
        EXPECT_EQ(Engine::HostLocal<Counter>::Get().value, 0) << "a new host starts clean";
        lines.clear();
    }
    // Reset only after the second host is gone, since its Counter still writes to the journal on
    // the way out. Left set, the pointer would dangle once lines is destroyed.
    journal = nullptr;
}

TEST(HostLocal, EventSubscriptionsEndWithTheHost) {
    int heard = 0;
    {
        TestHost host;
        EXPECT_TRUE(onReset.Empty());
        auto handler = onReset.Subscribe([&] { ++heard; });
        onReset.Invoke();
        EXPECT_EQ(heard, 1);
        onReset -= handler;
        onReset.Invoke();
        EXPECT_EQ(heard, 1);
        // Never unsubscribed here: the end of the host has to drop it, or the Invoke under the
        // next host would raise heard to 2.
        onReset.Subscribe([&] { ++heard; });
    }
    Engine::Host plain;
    EXPECT_TRUE(onReset.Empty()) << "the subscription of the earlier host is gone";
    onReset.Invoke();
    EXPECT_EQ(heard, 1);
}

class Keeper : public Engine::Behaviour {
public:
    static Engine::HostRef<Keeper> Instance;
};
Engine::HostRef<Keeper> Keeper::Instance;

TEST(HostLocal, StaticReferenceBelongsToItsHost) {
    {
        TestHost host;
        EXPECT_FALSE(Keeper::Instance);
        auto& kept = host.Spawn("kept").AddComponent<Keeper>();
        Keeper::Instance = &kept;
        EXPECT_EQ(Keeper::Instance.get(), &kept);
        Engine::Ref<Keeper> asRef = Keeper::Instance;
        EXPECT_EQ(asRef.get(), &kept);
    }
    EXPECT_EQ(Keeper::Instance.get(), nullptr) << "no host";
    TestHost next;
    // The new host's first object takes the first id again; the reference must not see it.
    next.Spawn("first").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance.get(), nullptr);
}

}  // namespace
