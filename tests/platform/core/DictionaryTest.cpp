#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Dictionary.h"

namespace {

using Map = Platform::Dictionary<std::string, int>;

std::vector<std::string> Keys(const Map& m) {
    return m.Keys();
}

// A map with a hole: "b" removed, so the next insertion takes its slot.
Map WithHole() {
    Map m{{"a", 1}, {"b", 2}, {"c", 3}};
    m.Remove("b");
    return m;
}

TEST(Dictionary, CopiesKeepOrderHolesAndTheFreedSlotForTheNextInsertion) {
    const Map source = WithHole();
    Map constructed(source);
    Map assignedSmall{{"x", 9}};  // too little room: assignment makes its own
    assignedSmall = source;
    Map assignedLarge{{"p", 1}, {"q", 2}, {"r", 3}, {"s", 4}, {"t", 5}};  // room to reuse
    assignedLarge = source;
    for (Map* copy : {&constructed, &assignedSmall, &assignedLarge}) {
        EXPECT_EQ(Keys(*copy), (std::vector<std::string>{"a", "c"}));
        EXPECT_FALSE(copy->ContainsKey("x"));
        EXPECT_FALSE(copy->ContainsKey("p"));
        (*copy)["d"] = 4;
        (*copy)["e"] = 5;
        EXPECT_EQ(Keys(*copy), (std::vector<std::string>{"a", "d", "c", "e"}));
        EXPECT_EQ(copy->at("d"), 4);
        EXPECT_THROW(copy->Add("a", 0), Platform::ArgumentException);
    }
    EXPECT_EQ(Keys(source), (std::vector<std::string>{"a", "c"})) << "the source is untouched";
}

TEST(Dictionary, MovedMapsKeepTheirOrderAndTheirFreedSlot) {
    Map source = WithHole();
    Map moved(std::move(source));
    EXPECT_EQ(Keys(moved), (std::vector<std::string>{"a", "c"}));
    source = Map{{"z", 26}};
    EXPECT_EQ(Keys(source), (std::vector<std::string>{"z"}));
    Map target;
    target = std::move(moved);
    target["b"] = 2;
    EXPECT_EQ(Keys(target), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
