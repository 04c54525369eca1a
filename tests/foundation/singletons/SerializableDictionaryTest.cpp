/*
 * Checks the ordered map behind the named dictionary types: insertion order, duplicate and missing
 * keys, the two-list stored form, and colour or object keys. Several tests compare whole key lists
 * and not just single lookups, so a reordering fails as well as a lost entry. The static_asserts
 * at the end are settled at compile time and tie the named types to their generic bases.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "foundation/singletons/Dictionaries.h"
#include "foundation/singletons/SerializableDictionary.h"
#include "foundation/singletons/ValueEvents.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

using namespace Kernix::Tools::Dictionaries;

namespace {

// Reads the keys by iterating the map itself, so the order a range-for sees is tested apart from
// what Keys() returns.
template <class Map>
std::vector<typename Map::key_type> KeysInOrder(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (auto [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(SerializableDictionary, KeepsInsertionOrderThroughReplaceAndRemove) {
    StringStringDictionary map;
    map.Set("c", "3");
    map.Set("a", "1");
    map.Set("b", "2");
    map.Set("a", "one");
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"c", "a", "b"}))
        << "a replaced value keeps its place";
    EXPECT_EQ(map.At("a"), "one");

    EXPECT_TRUE(map.Remove("c"));
    EXPECT_FALSE(map.Remove("c"));
    // With "c" gone, "a" and "b" move down to positions 0 and 1, and "d" joins at 2.
    map.Set("d", "4");
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(map.Values(), (std::vector<std::string>{"one", "2", "4"}));
    EXPECT_EQ(map.At("b"), "2") << "lookups still right after a removal shifted the lists";
    EXPECT_FALSE(map.ContainsKey("c"));
}

TEST(SerializableDictionary, AddRefusesADuplicateAndAtAMissingKey) {
    StringIntDictionary map;
    map.Add("k", 1);
    // The refused Add must leave the stored 1 alone; replacing a value is the work of Set.
    EXPECT_THROW(map.Add("k", 2), Platform::ArgumentException);
    EXPECT_EQ(map.At("k"), 1);
    EXPECT_THROW(map.At("missing"), Platform::KeyNotFoundException);
    int value = 0;
    EXPECT_FALSE(map.TryGetValue("missing", value));
    EXPECT_TRUE(map.TryGetValue("k", value));
    EXPECT_EQ(value, 1);
}

TEST(SerializableDictionary, StoredFormIsTwoParallelLists) {
    StringBoolDictionary map;
    // Four keys meet three values: x=true, y=false, x=false, and z has no partner. The second x
    // overwrites the first without taking a new place.
    map.SetLists({"x", "y", "x", "z"}, {true, false, false});
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"x", "y"})) << "the unmatched key is dropped";
    EXPECT_EQ(map.Values(), (std::vector<bool>{false, false})) << "a repeated key takes its last value";
    // Assigning through At must reach the stored element, which bool makes harder:
    // std::vector<bool> hands out proxies, not a bool&.
    map.At("y") = true;
    EXPECT_TRUE(map.At("y"));

    StringBoolDictionary copy = map;
    copy.Set("x", true);
    copy.Remove("y");
    EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"x", "y"})) << "a copy is its own map";
    EXPECT_FALSE(map.At("x"));
}

TEST(SerializableDictionary, ColourAndObjectKeys) {
    TestHost host;
    ColorIntDictionary colours;
    colours.Set(Platform::Color{0.0f, 0.5f, 1, 1}, 1);
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bits would
    // split them.
    EXPECT_TRUE(colours.ContainsKey(Platform::Color{-0.0f, 0.5f, 1, 1})) << "-0 and +0 are one key";

    auto& a = host.Spawn("a");
    auto& b = host.Spawn("b");
    SceneObjectStringDictionary objects;
    objects.Set(&a, "first");
    objects.Set(&b, "second");
    EXPECT_EQ(objects.At(&b), "second");

    StringSceneObjectDictionary refs;
    refs.Set("a", &a);
    Engine::Destroy(&a);
    // A frame runs before the read, so null is required after a frame, not at once.
    host.RunFrames(1);
    EXPECT_EQ(refs.At("a").get(), nullptr) << "a destroyed object reads null";
}

// The named types are the generic map and event with nothing added.
static_assert(std::is_base_of_v<SerializableDictionary<std::string, std::string>, StringStringDictionary>);
static_assert(std::is_base_of_v<SerializableDictionary<Engine::Transform*, Platform::Vector3>,
                                TransformVector3Dictionary>);
static_assert(std::is_base_of_v<Platform::Event<bool>, Kernix::Tools::Extensions::BoolValueEvent>);
static_assert(std::is_base_of_v<Platform::Event<std::vector<Engine::Component*>>,
                                Kernix::Tools::Extensions::ListComponentValueEvent>);

}  // namespace
