// Node behaviour: drop rules, placeholders, member order, equality, conversions and enumeration.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/json/JSON.h"
#include "platform/core/Exceptions.h"

namespace {

using namespace Pelnor::Libs::JSON;

JSONObjectPtr NewObject() {
    return JSONObjectPtr(std::make_shared<JSONObject>());
}
JSONArrayPtr NewArray() {
    return JSONArrayPtr(std::make_shared<JSONArray>());
}

// Add filters out empty texts, empty keys and null-like values; the key indexer filters only the
// null-like ones. Arrays filter less: they keep an empty text and ignore keys.
TEST(JSONObject, AddDropsWhatTheKeyIndexerStores) {
    JSONObjectPtr o = NewObject();
    o->Add("k", "");
    o->Add("", 1);
    o->Add("n", JSONNodePtr(std::make_shared<JSONNull>()));
    o->Add("p", o["missing"]);  // a placeholder is null-like
    o->Add(JSONNodePtr(5));     // no key on an object: dropped
    EXPECT_EQ(o->Count(), 0);
    EXPECT_EQ(o.ToString(), "{}");

    // The same empty text and empty key that Add refused are stored here.
    o["k"] = "";
    o[""] = 1;
    o["n"] = JSONNodePtr(std::make_shared<JSONNull>());  // null-like values are ignored by the indexer too
    EXPECT_EQ(o.ToString(), R"({"k":"","":1})");

    JSONArrayPtr a = NewArray();
    a->Add("");
    a->Add("ignored key", 2);
    a[10] = 3;  // beyond the end: appended
    a[-1] = 4;
    // An array has no keys, so a write with a key appends, as the out-of-range indexes above do.
    a["key"] = 5;
    EXPECT_EQ(a.ToString(), R"(["",2,3,4,5])");
}

TEST(JSONObject, KeepsOrderAndReusesTheMostRecentlyFreedPlace) {
    JSONObjectPtr o = JSON::Parse(R"({"a":1,"b":2,"c":3})").AsObject();
    // Removing b leaves the second place free, and d moves into it instead of going to the end.
    o->Remove("b");
    o["d"] = 4;
    EXPECT_EQ(o.ToString(), R"({"a":1,"d":4,"c":3})");
    o["a"] = 9;  // a rewritten key keeps its place
    EXPECT_EQ(o.ToString(), R"({"a":9,"d":4,"c":3})");
    // The places are freed in the order a, c and reused in reverse: x takes the third place, y the
    // first.
    o->Remove("a");
    o->Remove("c");
    o["x"] = 1;  // most recently freed first: c's place
    o["y"] = 2;
    EXPECT_EQ(o.ToString(), R"({"y":2,"d":4,"x":1})");

    std::vector<std::string> keys;
    for (const std::string& key : o->Keys()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"y", "d", "x"}));
    EXPECT_EQ(o[1].AsInt(), 4);  // index reads follow the enumeration order
    EXPECT_TRUE(o[3] == nullptr);
    // A write by index replaces the value and keeps the key d.
    o[1] = 7;
    EXPECT_EQ(o.ToString(), R"({"y":2,"d":7,"x":1})");
    // Removal hands back the removed child: the 2 that stood under y.
    EXPECT_EQ(o->Remove(0).AsInt(), 2);
    EXPECT_TRUE(o->Remove("absent") == nullptr);
}

// Removes every third key, puts every sixth back with a negated value, then looks all of them up.
TEST(JSONObject, LargeObjectsFindEveryKeyAfterRemovals) {
    JSONObjectPtr o = NewObject();
    for (int i = 0; i < 500; ++i) o->Add("k" + std::to_string(i), i);
    for (int i = 0; i < 500; i += 3) o->Remove("k" + std::to_string(i));
    for (int i = 0; i < 500; i += 6) o["k" + std::to_string(i)] = -i;
    for (int i = 0; i < 500; ++i) {
        std::string key = "k" + std::to_string(i);
        // Multiples of 6 are multiples of 3 too, so this case has to be tested first.
        if (i % 6 == 0) {
            EXPECT_EQ(o[key].AsInt(), -i) << key;
        } else if (i % 3 == 0) {
            // Uses Has(), since a read with AsInt() would insert the missing key and spoil the
            // count below.
            EXPECT_FALSE(o->Has(key)) << key;
        } else {
            EXPECT_EQ(o[key].AsInt(), i) << key;
        }
    }
    // 167 multiples of 3 lie below 500 and 84 of them are multiples of 6, which leaves 417
    // members.
    EXPECT_EQ(o->Count(), 500 - 167 + 84);
}

// Parsed containers start with room for exactly their children; growing past it, removing and
// rewriting keep every child, in order, for each size around the room classes.
TEST(JSONNode, ParsedContainersGrowPastTheirRoom) {
    for (int n : {0, 1, 2, 3, 5, 7, 8, 9, 12, 13, 16, 17, 40}) {
        std::string objectText = "{", arrayText = "[";
        for (int i = 0; i < n; ++i) {
            objectText += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":\"v" + std::to_string(i) + "\"");
            // Alternates nested one-element arrays at even positions with bools at odd ones; for n
            // = 3 the text is [[0],true,[2]].
            arrayText += (i ? "," : "") + std::string(i % 2 ? "true" : "[" + std::to_string(i) + "]");
        }
        JSONObjectPtr object = JSON::Parse(objectText + "}").AsObject();
        JSONArrayPtr array = JSON::Parse(arrayText + "]").AsArray();
        ASSERT_EQ(object->Count(), n);
        ASSERT_EQ(array->Count(), n);
        // Twenty more children push each container well past the room it was parsed with.
        for (int i = n; i < n + 20; ++i) {
            object->Add("k" + std::to_string(i), "v" + std::to_string(i));
            array->Add(JSONNodePtr("x" + std::to_string(i)));
        }
        if (n > 0) {
            // Objects and arrays differ on removal: the object refills the freed first place, so
            // its key order is unchanged, while the array closes the gap and loses its first
            // element.
            object->Remove("k0");
            object["k0"] = "again";  // takes the freed first place
            array->Remove(0);
        }
        std::string expectObject = "{", expectArray = "[";
        for (int i = 0; i < n + 20; ++i) {
            std::string value = (i == 0 && n > 0) ? "again" : "v" + std::to_string(i);
            expectObject += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":\"" + value + "\"");
            if (i == 0 && n > 0) continue;
            // The comma depends on the text built so far, not on i, because element 0 may have
            // been skipped.
            if (expectArray.size() > 1) expectArray += ",";
            expectArray +=
                i < n ? (i % 2 ? "true" : "[" + std::to_string(i) + "]") : "\"x" + std::to_string(i) + "\"";
        }
        EXPECT_EQ(object.ToString(), expectObject + "}") << n;
        EXPECT_EQ(array.ToString(), expectArray + "]") << n;
        for (int i = 1; i < n + 20; ++i) EXPECT_TRUE(object->Has("k" + std::to_string(i))) << n << " " << i;
    }
}

TEST(JSONLazyCreator, WritesThroughOnWritesAndDefaultReads) {
    JSONObjectPtr o = NewObject();
    // Each lookup of a missing key gives a placeholder; the write at the end creates c, then the
    // objects b and a around it.
    o["a"]["b"]["c"] = 5;
    EXPECT_EQ(o.ToString(), R"({"a":{"b":{"c":5}}})");

    JSONObjectPtr p = NewObject();
    // The As... reads insert their default: AsInt() leaves a 0 behind, AsBool() a false and
    // AsArray() an array.
    EXPECT_EQ(p["a"].AsInt(), 0);
    EXPECT_EQ(p.ToString(), R"({"a":0})");
    EXPECT_FALSE(p["b"].AsBool());
    p["c"].AsArray()->Add(1);
    p["d"][3] = "x";        // an index write builds an array (the index is not used)
    p["e"] = p["missing"];  // a placeholder value is ignored
    EXPECT_EQ(p.ToString(), R"({"a":0,"b":false,"c":[1],"d":["x"]})");

    JSONObjectPtr q = NewObject();
    // A cast gives the same default as AsInt() but leaves the object untouched, so the two forms
    // are not interchangeable.
    EXPECT_EQ(static_cast<int32_t>(q["a"]), 0);  // conversions never insert
    EXPECT_EQ(static_cast<std::string>(q["a"]), "");
    EXPECT_FALSE(q["a"].ToBool());
    EXPECT_EQ(q["a"].Value(), "");
    EXPECT_EQ(q["a"].Count(), 0);
    EXPECT_EQ(q["a"].ToString(), "null");
    EXPECT_TRUE(q["a"] == nullptr);
    EXPECT_TRUE(q["a"]["b"][2] == nullptr);
    q["a"]["b"] = "";  // an empty text is dropped inside, but the object is still made
    EXPECT_EQ(q.ToString(), R"({"a":{}})");
}

TEST(JSONLazyCreator, DetachesAfterTheFirstWrite) {
    JSONObjectPtr o = NewObject();
    JSONNodePtr placeholder = o["a"];
    // The first write builds an object with x, stores it in o under "a" and uses up the
    // placeholder's link to o.
    placeholder["x"] = 1;
    placeholder["y"] = 2;  // no longer attached: nothing more reaches o
    EXPECT_EQ(o.ToString(), R"({"a":{"x":1}})");
}

TEST(JSONNode, EqualityRules) {
    JSONNodePtr one = 1, otherOne = 1.0, yes = true, otherYes = true, a = "a";
    EXPECT_TRUE(one == 1);
    EXPECT_TRUE(one == 1.0f);
    // Numbers compare by value, whether they were given as int or double; a number never equals
    // its text form, as the next line shows.
    EXPECT_TRUE(one == otherOne);
    EXPECT_FALSE(one == "1");
    EXPECT_FALSE(yes == otherYes);  // a bool node equals no other bool node...
    EXPECT_TRUE(yes == yes);        // ...only itself...
    EXPECT_TRUE(yes == true);       // ...and the bool value
    EXPECT_TRUE(a == "a");
    EXPECT_TRUE(a == JSONNodePtr("a"));
    EXPECT_FALSE(a == JSONNodePtr("b"));
    EXPECT_FALSE(one == nullptr);
    // A null node and a handle without a node both equal nullptr, and each other.
    EXPECT_TRUE(JSONNodePtr(std::make_shared<JSONNull>()) == nullptr);
    EXPECT_TRUE(JSONNodePtr(std::make_shared<JSONNull>()) == JSONNodePtr());

    // A parsed bool reads as the same node every time, so it equals itself through the tree.
    JSONNodePtr root = JSON::Parse("[true,true,1]");
    EXPECT_TRUE(root[0] == root[0]);
    EXPECT_FALSE(root[0] == root[1]);
    EXPECT_TRUE(root.AsArray()->Contains(JSONNodePtr(1)));
    // Contains() follows the equality rules: a new bool node matches none of the elements, while
    // the element itself, below, is found.
    EXPECT_FALSE(root.AsArray()->Contains(JSONNodePtr(true)));
    EXPECT_TRUE(root.AsArray()->Contains(root[1]));
}

TEST(JSONNode, ConversionsAndTextForms) {
    // 2^32 fits an int64_t exactly but not an int32_t. Out-of-range values go to the nearest limit
    // instead of wrapping to 0.
    JSONNodePtr big = 4294967296.0;
    EXPECT_EQ(static_cast<int64_t>(big), 4294967296LL);
    EXPECT_EQ(static_cast<int32_t>(big), INT32_MAX);
    EXPECT_EQ(JSONNodePtr(-1e30).AsInt(), INT32_MIN);
    // Cuts towards zero; rounding would give -3.
    EXPECT_EQ(JSONNodePtr(-2.9).AsInt(), -2);
    // The parser accepts NaN as a number, and the conversion to int turns it into 0.
    EXPECT_EQ(JSON::Parse("[NaN]")[0].AsInt(), 0);

    struct BoolCase {
        const char* text;
        bool value;
    } bools[] = {{"true", true}, {" FALSE ", false}, {"0", true}, {"no", true}, {"", false}, {"True", true}};
    // In these cases only the empty text and "false", whatever its case and outer spaces, read as
    // false; "0" and "no" are true.
    for (const auto& c : bools) EXPECT_EQ(JSONNodePtr(c.text).AsBool(), c.value) << c.text;

    JSONNodePtr text = "3.5";
    EXPECT_EQ(text.AsDouble(), 3.5);
    // The comma is read as a group separator, not as a decimal sign.
    EXPECT_EQ(JSONNodePtr("1,234.5").AsDouble(), 1234.5);
    // Text that is no number gives 0 and doesn't throw.
    EXPECT_EQ(JSONNodePtr("x").AsDouble(), 0);
    EXPECT_EQ(JSONNodePtr(" 7 ").AsInt(), 7);
    EXPECT_EQ(JSONNodePtr(2.5f).AsFloat(), 2.5f);

    JSONNodePtr o = JSON::Parse(R"({"s":"a\"b","n":[1,true]})");
    EXPECT_EQ(static_cast<std::string>(o["s"]), "a\"b");  // a string's text form is its raw text
    EXPECT_EQ(static_cast<std::string>(o["n"]), "[1,true]");
    EXPECT_EQ(o["n"].Value(), "[1,true]");
    // ToString() writes JSON, with quotes and escapes, unlike the cast above.
    EXPECT_EQ(o["s"].ToString(), R"("a\"b")");
    EXPECT_FALSE(o->IsNull());
    // Asking an object for its array form gives null; nothing is converted.
    EXPECT_TRUE(o.AsArray() == nullptr);
    EXPECT_TRUE(o.AsObject() != nullptr);
}

TEST(JSONNode, FromObjectConvertsOnlyTheNamedTypes) {
    enum class Mode { A };
    EXPECT_TRUE(JSONNode::FromObject(3) == 3);
    // 2^40 is below 2^53, so a double holds it exactly and the comparison is sound.
    EXPECT_TRUE(JSONNode::FromObject(int64_t{1} << 40) == 1099511627776.0);
    EXPECT_TRUE(JSONNode::FromObject(0.5f) == 0.5);
    EXPECT_TRUE(JSONNode::FromObject(std::string("t")) == "t");
    EXPECT_TRUE(JSONNode::FromObject(true) == true);
    // The accepted types are matched exactly: uint32_t and short are not widened, and the result
    // is null.
    EXPECT_TRUE(JSONNode::FromObject(uint32_t{3}) == nullptr);
    EXPECT_TRUE(JSONNode::FromObject(short{3}) == nullptr);
    EXPECT_TRUE(JSONNode::FromObject(Mode::A) == nullptr);
    EXPECT_TRUE(JSONNode::FromObject(nullptr) == nullptr);
}

TEST(JSONNode, ChangingAContainerWhileEnumeratingThrows) {
    JSONNodePtr root = JSON::Parse(R"({"a":[1,2,3],"b":2})");
    std::vector<std::string> seen;
    for (JSONNodePtr child : root["a"].Children()) seen.push_back(child.Value());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    // Wrapped in a lambda so that the whole loop can be handed to EXPECT_THROW.
    auto grow = [&] {
        for (JSONNodePtr child : root["a"].Children()) root["a"].Add(child);
    };
    EXPECT_THROW(grow(), Platform::InvalidOperationException);
    auto remove = [&] {
        for (auto [key, value] : *root.AsObject()) root->Remove(key);
    };
    EXPECT_THROW(remove(), Platform::InvalidOperationException);
    // A plain value has no children: its range is empty and can be looped over without a check.
    EXPECT_EQ(JSONNodePtr(5).Children().begin() == JSONNodePtr(5).Children().end(), true);
}

TEST(JSONNode, NullHandlesAndKeysAreErrors) {
    // A handle without a node is not a placeholder: reading through it throws instead of giving a
    // default.
    JSONNodePtr none;
    EXPECT_THROW(none.AsInt(), Platform::NullReferenceException);
    EXPECT_THROW(none["a"], Platform::NullReferenceException);
    JSONObjectPtr o = NewObject();
    // A typed null pointer, so that the indexer taking a text key is chosen.
    const char* absent = nullptr;
    EXPECT_THROW(o[absent], Platform::ArgumentNullException);
}

}  // namespace
