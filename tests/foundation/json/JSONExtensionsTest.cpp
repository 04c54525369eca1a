// Records and the conversions between JSON containers, record lists and maps; merging and fusing.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/Texture2D.h"
#include "foundation/json/DictionnaryExtensions.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONExtensions.h"
#include "foundation/json/JSONObjectClass.h"
#include "platform/core/Exceptions.h"

namespace {

using namespace Pelnor::Libs::JSON;
using namespace Pelnor::Tools::Extensions;

// A record with two keys; absent keys keep their defaults.
class Score : public JSONBasedClass {
public:
    std::string name = "nobody";
    int32_t points = -1;
    // Set only when the record is built with a key; ToJSON() doesn't write it.
    std::string id;

    using JSONBasedClass::Init;
    void Init(const JSONObjectPtr& json) override {
        // The Has() checks do more than keep the defaults: AsInt() on an absent key would write a
        // 0 into the caller's object.
        if (json->Has("name")) name = json["name"].AsString();
        if (json->Has("points")) points = json["points"].AsInt();
    }
    void Init(const JSONObjectPtr& json, const std::string& key) override {
        Init(json);
        id = key;
    }
    // Builds a new object on each call, so one returned earlier doesn't follow later changes to
    // the record.
    JSONObjectPtr ToJSON() const override {
        JSONObjectPtr o(std::make_shared<JSONObject>());
        o->Add("name", name);
        o->Add("points", points);
        return o;
    }
};

// A record that has nothing to write.
class Empty : public JSONBasedClass {
public:
    using JSONBasedClass::Init;
    void Init(const JSONObjectPtr&) override {}
    // A null result stands for a record without an object; the container tests below use it to
    // tell Add and the indexer apart.
    JSONObjectPtr ToJSON() const override { return nullptr; }
};

// Gives a freshly parsed object on each call, which matters for the merges, since they change
// their target in place.
JSONObjectPtr Object(std::string_view text) {
    return JSON::Parse(text).AsObject();
}

TEST(JSONBasedClass, StandsForItsObjectInsideContainers) {
    auto score = JSONExtensions::ConvertInto<Score>(Object(R"({"points":3})"));
    EXPECT_EQ(score->name, "nobody");
    EXPECT_EQ(score->points, 3);
    JSONObjectPtr root = Object("{}");
    root->Add("s", JSONNodePtr(score));
    score->points = 4;  // written through ToJSON() at the time of writing
    EXPECT_EQ(root.ToString(), R"({"s":{"name":"nobody","points":4}})");
    EXPECT_EQ(score->Value(), R"({"name":"nobody","points":4})");
    EXPECT_TRUE(score->IsObject());
    // A record handed to the general conversion also ends up as its object.
    EXPECT_EQ(JSONNode::FromObject(JSONNodePtr(score)).ToString(), R"({"name":"nobody","points":4})");

    JSONNodePtr node(score);  // as a node a record is inert
    EXPECT_TRUE(node["name"] == nullptr);
    EXPECT_EQ(node.AsInt(), 0);
    EXPECT_FALSE(node.AsBool());
    EXPECT_EQ(node.AsString(), "");
    EXPECT_EQ(node.Count(), 0);
    EXPECT_TRUE(node.Accumulate("k", 1) == nullptr);
    // The exception among these reads: asking for the object goes through ToJSON(), although the
    // key lookup above found nothing.
    EXPECT_EQ(node.AsObject().ToString(), R"({"name":"nobody","points":4})");
    EXPECT_THROW(score->GetPageIndex("page"), Platform::NotImplementedException);
    // The record doesn't even count as the same as itself, while Update() reports true for the
    // same argument.
    EXPECT_FALSE(score->IsSame(score.get()));
    EXPECT_TRUE(score->Update(score.get()));

    root->Add("e", JSONNodePtr(std::make_shared<Empty>()));  // no object: dropped by Add
    EXPECT_FALSE(root->Has("e"));
    root["e"] = JSONNodePtr(std::make_shared<Empty>());  // the indexer keeps it; it writes null
    EXPECT_EQ(root.ToString(), R"({"s":{"name":"nobody","points":4},"e":null})");
}

TEST(JSONObjectClass, KeepsItsJSONAsItCame) {
    JSONObjectClass record;
    // A null source leaves an empty object in place, so the record can still be written.
    record.Init(nullptr);
    EXPECT_EQ(record.Data.ToString(), "{}");
    JSONObjectPtr data = Object(R"({"a":1})");
    record.Init(data, "id");
    // Compares pointers: the record hands back the very object it was given, not a copy.
    EXPECT_EQ(record.ToJSON().get(), data.get());
    // The argument plays no part here; the result is the whole object as text.
    EXPECT_EQ(record.GetPageIndex("ignored"), R"({"a":1})");
}

TEST(JSONExtensions, ConvertsContainersIntoRecords) {
    JSONObjectPtr root = Object(R"({"list":[{"name":"a","points":1},{"points":2},7]})");
    // Besides returning the records, this puts them into the array in place of the parsed
    // elements, so the list and the tree share them from here on.
    auto list = JSONExtensions::ConvertIntoList<Score>(root["list"].AsArray());
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[1]->name, "nobody");
    EXPECT_EQ((*list)[2]->points, -1);  // not an object: an empty record
    (*list)[0]->points = 10;            // the array now holds the records
    EXPECT_EQ(
        root.ToString(),
        R"({"list":[{"name":"a","points":10},{"name":"nobody","points":2},{"name":"nobody","points":-1}]})");
    // The two families differ on null: ConvertIntoList gives an empty optional, SetIntoList
    // throws.
    EXPECT_FALSE(JSONExtensions::ConvertIntoList<Score>(nullptr).has_value());
    // Works because the conversion above has already left records in the array.
    EXPECT_EQ(JSONExtensions::SetIntoList<Score>(root["list"].AsArray()).size(), 3u);
    EXPECT_THROW(JSONExtensions::SetIntoList<Score>(nullptr), Platform::ArgumentNullException);

    // The result is a sequence of pairs in member order, so it can be checked by position.
    auto byKey =
        JSONExtensions::ConvertIntoDictionary<Score>(Object(R"({"x":{"points":1},"y":{"points":2}})"));
    ASSERT_EQ(byKey.size(), 2u);
    EXPECT_EQ(byKey[0].first, "x");
    EXPECT_EQ(byKey[0].second->id, "x");  // the key is passed as the id
    EXPECT_EQ(byKey[1].second->points, 2);

    // An empty array and a value that is no array both leave no entry, so only "a" remains.
    auto listed =
        JSONExtensions::ConvertIntoListedDictionary<Score>(Object(R"({"a":[{"points":1}],"b":[],"c":5})"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, "a");
    EXPECT_EQ(listed[0].second[0]->points, 1);

    JSONObjectPtr holder = Object("{}");
    // Converting null still gives a record, one with its default values.
    holder["r"] = JSONNodePtr(JSONExtensions::ConvertInto<Score>(nullptr));
    holder["n"] = 3;
    holder["l"] = JSONNodePtr(JSONExtensions::SetIntoJSONArray(*list));
    // Of the three members only "r" is a record; the number and the array are passed over.
    EXPECT_EQ(JSONExtensions::SetIntoDictionary<Score>(holder).size(), 1u);
    // The counterpart takes only "l", the array of records, which is why it is found at position
    // 0.
    EXPECT_EQ(JSONExtensions::SetIntoListedDictionary<Score>(holder)[0].second.size(), 3u);
}

TEST(JSONExtensions, RecordsIntoArrays) {
    std::optional<JSONExtensions::RecordList<Score>> none;
    // Without a list, ConvertIntoJSONArray gives an empty array and SetIntoJSONArray gives null.
    EXPECT_EQ(JSONExtensions::ConvertIntoJSONArray<Score>(none).ToString(), "[]");
    EXPECT_TRUE(JSONExtensions::SetIntoJSONArray<Score>(none) == nullptr);
    // The null entry is left out of the array, so two entries become one element.
    JSONExtensions::RecordList<Score> list{std::make_shared<Score>(), nullptr};
    EXPECT_EQ(JSONExtensions::ConvertIntoJSONArray(list).ToString(), R"([{"name":"nobody","points":-1}])");
    // A null record is written as an empty object, so the caller needs no check of its own.
    EXPECT_EQ(JSONExtensions::ToJSONSecure(std::shared_ptr<Score>()).ToString(), "{}");
}

TEST(JSONExtensions, MergeInPlace) {
    // With false the target's own value wins: c stays 2. Objects under the same key are merged
    // member by member, so a gains d, and the missing e is added.
    JSONObjectPtr keep = JSONExtensions::Merge(Object(R"({"a":{"b":1},"c":2})"),
                                               Object(R"({"a":{"d":3},"c":4,"e":5})"), false);
    EXPECT_EQ(keep.ToString(), R"({"a":{"b":1,"d":3},"c":2,"e":5})");
    // With true the source wins for plain values, so c becomes 4, but nested objects are still
    // merged and a keeps its b.
    JSONObjectPtr replaced =
        JSONExtensions::Merge(Object(R"({"a":{"b":1},"c":2})"), Object(R"({"a":{"d":3},"c":4,"e":5})"), true);
    EXPECT_EQ(replaced.ToString(), R"({"a":{"b":1,"d":3},"c":4,"e":5})");
    // Lists of plain values are joined, the target's elements first.
    EXPECT_EQ(JSONExtensions::Merge(Object(R"({"l":[1]})"), Object(R"({"l":[2,3]})"), false).ToString(),
              R"({"l":[1,2,3]})");
    // Objects at the same position are merged into one; the list doesn't grow to two elements.
    EXPECT_EQ(
        JSONExtensions::Merge(Object(R"({"l":[{"x":1}]})"), Object(R"({"l":[{"y":2}]})"), false).ToString(),
        R"({"l":[{"x":1,"y":2}]})");
    // With true the source list takes the place of the whole list: the 2 has no counterpart and
    // still doesn't survive.
    EXPECT_EQ(JSONExtensions::Merge(Object(R"({"l":[1,2]})"), Object(R"({"l":[3]})"), true).ToString(),
              R"({"l":[3]})");

    JSONArrayPtr base = JSON::Parse("[1]").AsArray();
    // The result is ignored on purpose: the merge changes the array passed first. Here 5 replaces
    // the 1 and 6 is appended.
    JSONExtensions::Merge(base, JSON::Parse("[5,6]").AsArray(), true);  // replacing, then appending beyond
    EXPECT_EQ(base.ToString(), "[5,6]");

    JSONObjectPtr target = Object("{}");
    JSONObjectPtr source = Object(R"({"o":{"k":1}})");
    // Set through the indexer, because parsing would drop an empty text in an object.
    source["s"] = "";
    JSONExtensions::Merge(target, source, false);
    EXPECT_EQ(target.ToString(), R"({"o":{"k":1},"s":""})");  // copied with the indexer: the empty text stays
    source["o"]["k"] = 2;                                     // copied in by reference
    EXPECT_EQ(target.ToString(), R"({"o":{"k":2},"s":""})");
}

TEST(JSONExtensions, FuseAddsInOrder) {
    std::vector<JSONObjectPtr> objects{Object(R"({"a":1,"b":1})"), Object(R"({"b":2,"c":""})"), nullptr};
    // A later object overwrites an earlier value but the key keeps its place: b becomes 2 and
    // stays second. The empty text is dropped and the null object skipped.
    EXPECT_EQ(JSONExtensions::Fuse(objects).ToString(), R"({"a":1,"b":2})");
}

TEST(DictionnaryExtensions, MapsIntoObjects) {
    enum class Mode { A };
    // A vector of pairs serves as a map as well; the entry with the empty key is lost.
    std::vector<std::pair<std::string, int>> ints{{"x", 3}, {"", 4}};
    EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(ints).ToString(), R"({"x":3})");
    std::map<std::string, std::string> texts{{"y", ""}, {"z", "t"}};
    EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(texts).ToString(), R"({"z":"t"})");
    // An enum value has no JSON form here, so its entry is dropped and an empty object remains.
    std::map<std::string, Mode> modes{{"m", Mode::A}};
    EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(modes).ToString(), "{}");
    // A null map gives null, not an empty object.
    EXPECT_TRUE(DictionnaryExtensions::ConvertToJSON(nullptr) == nullptr);

    std::map<std::string, JSONExtensions::RecordList<Score>> lists{{"s", {std::make_shared<Score>()}}};
    EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(lists).ToString(),
              R"({"s":[{"name":"nobody","points":-1}]})");
    std::map<std::string, std::shared_ptr<Score>> records{{"r", std::make_shared<Score>()}};
    EXPECT_EQ(DictionnaryExtensions::ConvertToJSON(records).ToString(),
              R"({"r":{"name":"nobody","points":-1}})");
}

}  // namespace

namespace {

using namespace Pelnor::Libs::JSON;
using namespace Pelnor::Tools::Extensions;

TEST(JSONExtensions, TextureRoundTrip) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 2);
    std::vector<Platform::Color32> pixels;
    // Eight pixels fill 4 by 2. The red value differs for each one, from 0 to 210, so swapped or
    // mirrored pixels would fail the comparison at the end.
    for (uint8_t i = 0; i < 8; ++i)
        pixels.push_back(Platform::Color32{static_cast<uint8_t>(i * 30), 7, 200, 255});
    texture->SetPixels32(pixels);
    JSONObjectPtr json = JSONExtensions::ConvertToJSON(*texture);
    EXPECT_EQ(json["width"].AsInt(), 4);
    EXPECT_EQ(json["height"].AsInt(), 2);
    EXPECT_FALSE(json["texture"].Value().empty());
    auto back = JSONExtensions::ConvertToTexture2D(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 2);
    // Exact equality, so the encoding in between has to be lossless.
    EXPECT_TRUE(back->GetPixels32() == pixels);
}

TEST(JSONExtensions, TextureFromDamagedOrLyingJSON) {
    auto texture = std::make_shared<Engine::Texture2D>(3, 3);
    JSONObjectPtr json = JSONExtensions::ConvertToJSON(*texture);
    json->Remove("width");
    json["height"] = 2000000000;  // a lying size allocates nothing: the image sets the size
    auto back = JSONExtensions::ConvertToTexture2D(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    // Reading the missing key with AsInt() would have inserted a 0; this checks that the
    // conversion leaves its input alone.
    EXPECT_EQ(json.ToString().find("width"), std::string::npos);  // the missing width is not written back

    // Two kinds of damage are kept apart: text that decodes but holds no image gives null, while
    // text that is not Base64 throws.
    JSONObjectPtr notPng = JSON::Parse(R"({"width":2,"height":2,"texture":"aGVsbG8="})").AsObject();
    EXPECT_EQ(JSONExtensions::ConvertToTexture2D(notPng), nullptr);
    JSONObjectPtr notBase64 = JSON::Parse(R"({"width":2,"height":2,"texture":"*"})").AsObject();
    EXPECT_THROW(JSONExtensions::ConvertToTexture2D(notBase64), Platform::FormatException);
}

}  // namespace
