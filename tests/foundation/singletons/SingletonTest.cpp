#include <gtest/gtest.h>

#include "foundation/singletons/Singleton.h"

namespace {

struct Counter : Pelnor::Tools::Class::Singleton<Counter> {
    static inline int made = 0;
    int value = 0;
    Counter() { ++made; }
};

TEST(Singleton, MakesOneInstanceOnFirstUse) {
    EXPECT_EQ(Counter::made, 0);
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::made, 1);
}

}  // namespace
