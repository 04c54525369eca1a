/*
 * Checks that the dictionary enumerates entries by slot, refills freed slots before appending, and
 * keeps this behaviour through copies, moves and heavy collisions. The smaller tests start from a
 * map with a hole and watch where the next insertion lands. The large one drives the map and a
 * simple model with the same random operations and compares them at intervals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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
    // The entries sit in slots 0, 1 and 2, so the removal frees slot 1, between the two that
    // remain.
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
        // The new "d" fills the hole between "a" and "c"; with no hole left, "e" goes to the end.
        // A copy that lost the freed slot would give a, c, d, e.
        EXPECT_EQ(Keys(*copy), (std::vector<std::string>{"a", "d", "c", "e"}));
        EXPECT_EQ(copy->at("d"), 4);
        // Add refuses a key that is present, unlike the index operator, which overwrites.
        EXPECT_THROW(copy->Add("a", 0), Platform::ArgumentException);
    }
    EXPECT_EQ(Keys(source), (std::vector<std::string>{"a", "c"})) << "the source is untouched";
}

TEST(Dictionary, MovedMapsKeepTheirOrderAndTheirFreedSlot) {
    Map source = WithHole();
    Map moved(std::move(source));
    EXPECT_EQ(Keys(moved), (std::vector<std::string>{"a", "c"}));
    // A map that was moved from can be assigned to and used again.
    source = Map{{"z", 26}};
    EXPECT_EQ(Keys(source), (std::vector<std::string>{"z"}));
    Map target;
    target = std::move(moved);
    target["b"] = 2;
    EXPECT_EQ(Keys(target), (std::vector<std::string>{"a", "b", "c"}));
}

// Hashes that pile keys onto few cells, so lookups probe past others and removals close gaps
// across the end of the table.
struct Colliding {
    // The only results are 0, 5 and 10, so the 60 keys used below share three hash values, 20 keys
    // each.
    size_t operator()(int key) const { return static_cast<size_t>(key % 3) * 5; }
};

// Random adds and removals against a plain model of the slot rules: same entries, same order.
TEST(Dictionary, KeepsTheSlotRulesThroughManyAddsAndRemovalsOfCollidingKeys) {
    Platform::Dictionary<int, int, Colliding> map;
    // The index is the slot and an empty optional is a hole. The freed slots form a stack beside
    // it, so the slot freed last is filled first.
    std::vector<std::optional<std::pair<int, int>>> model;
    std::vector<size_t> freed;
    // The fixed seed repeats the same sequence in each run, so a reported step number can be
    // reached again.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const int key = static_cast<int>(random() % 60);
        auto found = std::find_if(model.begin(), model.end(), [&](auto& e) { return e && e->first == key; });
        // About one step in three removes, often a key that is absent, for which Remove must
        // return false and change nothing.
        if (random() % 3 == 0) {
            EXPECT_EQ(map.Remove(key), found != model.end()) << "step " << step;
            if (found != model.end()) {
                found->reset();
                freed.push_back(static_cast<size_t>(found - model.begin()));
            }
        } else if (found != model.end()) {
            // Overwriting keeps the entry in its slot, so the model changes only the value.
            map[key] = step;
            (*found)->second = step;
        } else {
            map.Add(key, step);
            if (freed.empty()) {
                model.emplace_back(std::pair{key, step});
            } else {
                model[freed.back()].emplace(key, step);
                freed.pop_back();
            }
        }
        // A full comparison is costly, so it runs every 97 steps and once more after the last one.
        if (step % 97 == 0 || step == 3999) {
            std::vector<std::pair<int, int>> expected, actual;
            for (const auto& e : model)
                if (e) expected.push_back(*e);
            for (const auto& [k, v] : map) actual.emplace_back(k, v);
            ASSERT_EQ(actual, expected) << "step " << step;
            ASSERT_EQ(map.Count(), expected.size());
            for (int k = 0; k < 60; ++k) {
                auto e =
                    std::find_if(expected.begin(), expected.end(), [&](auto& p) { return p.first == k; });
                const int* value = map.Find(k);
                ASSERT_EQ(value != nullptr, e != expected.end()) << "key " << k << " at step " << step;
                if (value) {
                    ASSERT_EQ(*value, e->second);
                }
            }
        }
    }
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.ContainsKey(1));
    // Inserting after Clear shows that no old entry or freed slot is left to disturb the new
    // contents.
    map[1] = 1;
    EXPECT_EQ(map.Keys(), std::vector<int>{1});
}

}  // namespace
