/*
 * Checks singletons made on first use, in two kinds: a plain struct, and an engine object that
 * dies with its TestHost and is made afresh under the next one. Static counters raised in the
 * constructors tell how many instances were made.
 */
#include <gtest/gtest.h>

#include "foundation/singletons/Singleton.h"
#include "tests/support/engine/TestHost.h"

namespace {

struct Counter : Pelnor::Tools::Class::Singleton<Counter> {
    static inline int made = 0;
    int value = 0;
    Counter() { ++made; }
};

// An engine object: held by its host.
struct HostCounter : Engine::Object, Pelnor::Tools::Class::Singleton<HostCounter> {
    static inline int made = 0;
    // Starts as true, so a false seen later proves that the constructor asked HasInstance().
    bool sawHeld = true;
    HostCounter() {
        ++made;
        sawHeld = HasInstance();
    }
};

TEST(Singleton, MakesOneInstanceOnFirstUse) {
    // The counter and the instance are static, so this test must be the first user of Counter in
    // the process.
    EXPECT_EQ(Counter::made, 0);
    EXPECT_FALSE(Counter::HasInstance());
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::made, 1);
    EXPECT_TRUE(Counter::HasInstance());
}

TEST(Singleton, AnEngineObjectIsHeldByItsHostAndMadeAgainInTheNext) {
    Engine::ObjectId first;
    {
        TestHost host;
        EXPECT_FALSE(HostCounter::HasInstance());
        HostCounter& counter = HostCounter::Instance();
        EXPECT_FALSE(counter.sawHeld);  // its constructor runs before it is held
        EXPECT_EQ(&HostCounter::Instance(), &counter);
        first = counter.objectId();
    }
    // The id is kept because the reference is dead once the inner host has ended.
    EXPECT_FALSE(Engine::IsAlive(first));
    TestHost next;
    EXPECT_FALSE(HostCounter::HasInstance());
    HostCounter::Instance();
    EXPECT_EQ(HostCounter::made, 2);
}

}  // namespace
