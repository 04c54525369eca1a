/*
 * Checks the byte count, zero included, and that two 32-byte draws are not the same.
 */
#include <gtest/gtest.h>

#include "platform/crypto/SecureRandom.h"

using namespace Platform;

TEST(SecureRandom, GivesTheAskedCountAndDiffersBetweenCalls) {
    auto a = SecureRandom::GetBytes(32), b = SecureRandom::GetBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandom::GetBytes(0).empty());
}
