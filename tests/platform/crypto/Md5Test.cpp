/*
 * Compares MD5 digests, written as hex, with two known values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/crypto/Md5.h"

using namespace Platform;

TEST(Md5, MatchesKnownDigests) {
    auto hex = [](const Md5::Digest& d) {
        char buffer[33];
        // Each call writes two digits and a terminator that the next overwrites, hence 33 bytes
        // for 16.
        for (size_t i = 0; i < d.size(); ++i) snprintf(buffer + 2 * i, 3, "%02x", d[i]);
        return std::string(buffer);
    };
    EXPECT_EQ(hex(Md5::Hash("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(Md5::Hash("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}
