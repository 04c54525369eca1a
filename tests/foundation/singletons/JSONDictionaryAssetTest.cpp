// JSON fields and JSON-valued maps in settings assets: Resources hands each entry to the reader the
// node handles registered, so trees arrive with their member order and the maps stay paired.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "foundation/singletons/Dictionaries.h"
#include "platform/core/Culture.h"
#include "platform/reflection/Reflect.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Kernix::Tools::Dictionaries;
using namespace Pelnor::Libs::JSON;

namespace JSONAssetsTest {

// Covers the kinds of JSON field an asset can have: maps with text and integer keys, an object,
// and a node of any kind.
struct ModuleSettings : Engine::Asset {
    // A recognisable default: when {"preset":true} comes back after a load, config was left
    // untouched, either because the file had no such field or because its value was refused.
    ModuleSettings() { config = JSONNode::Parse(R"({"preset":true})").AsObject(); }
    StringJSONDictionary modules;
    IntJSONDictionary levels;
    JSONObjectPtr config;
    JSONNodePtr anything;
};

}  // namespace JSONAssetsTest

// These names are the keys looked for in the settings files and the ones that appear in error
// lines.
REFLECT_TYPE(JSONAssetsTest::ModuleSettings, "JSONAssetsTest.ModuleSettings", Engine::Asset) {
    field("modules", &Self::modules);
    field("levels", &Self::levels);
    field("config", &Self::config);
    field("anything", &Self::anything);
}

namespace {

using Engine::Resources;
using JSONAssetsTest::ModuleSettings;

// Writes below the current Resources root, so a TestHost must exist first. Binary mode keeps line
// ends as given on each platform.
void WriteResource(const std::string& relative, const std::string& text) {
    const auto file = Resources::Root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The error lines logged since the last call.
std::vector<std::string> Errors(LogCapture& log) {
    std::vector<std::string> out;
    // Take empties the capture, so lines of other kinds are discarded too and the next call starts
    // afresh. The messages can be moved out because the returned vector belongs to this loop
    // alone.
    for (auto& [message, type] : log.Take())
        if (type == Engine::EngineLogType::Error) out.push_back(std::move(message));
    return out;
}
size_t Containing(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    // Adds 1 for a line that contains the part, however often it occurs within that line.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// A null node gets a text that is not valid JSON, so it cannot be mistaken for a stored value such
// as {} or an empty string.
std::string Text(const JSONNodePtr& node) {
    return node == nullptr ? std::string("<none>") : node.ToString();
}

TEST(JSONDictionaryAsset, MapOfObjectsLoadsWithKeyOrderAndValuesIntact) {
    TestHost host;
    LogCapture log;
    // Neither the map keys nor the members inside the trees are in alphabetical order, so a
    // container that sorts would fail: zeta, alpha, mid would come back as alpha, mid, zeta.
    WriteResource("Settings/Modules.json", R"({
        "modules": {"keys": ["zeta", "alpha", "mid"],
                    "values": [{"b": 1, "a": [true, "x", 2.5]}, {}, {"nested": {"z": "last", "k": -3}}]},
        "levels": {"keys": [3, 1], "values": [{"boss": "Ogre"}, {"boss": "Imp"}]}
    })");

    auto* settings = Resources::Load<ModuleSettings>("Settings/Modules");
    ASSERT_NE(settings, nullptr);
    // Taken before the values are examined, so a failed read shows up with the reader's own
    // message.
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    const StringJSONDictionary& modules = settings->modules;
    EXPECT_EQ(modules.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    std::vector<std::string> texts;
    for (auto [key, value] : modules) texts.push_back(Text(value));
    EXPECT_EQ(texts, (std::vector<std::string>{R"({"b":1,"a":[true,"x",2.5]})", "{}",
                                               R"({"nested":{"z":"last","k":-3}})"}))
        << "member order inside each tree is the file's";
    JSONObjectPtr mid = modules.At("mid");
    EXPECT_EQ(mid["nested"]["k"].AsInt(), -3);
    EXPECT_EQ(settings->levels.Keys(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(settings->levels.At(1)["boss"].Value(), "Imp");
    EXPECT_EQ(Text(settings->config), R"({"preset":true})") << "a missing field keeps its default";
}

TEST(JSONDictionaryAsset, ValuesThatAreNoObjectsAreLoggedAndKeepTheirDefaults) {
    TestHost host;
    LogCapture log;
    // Four keys face an object, a number, another object and null. If the number were skipped
    // instead of leaving an empty place, "c" would no longer be paired with {"y":2}.
    WriteResource("Odd.json", R"({
        "modules": {"keys": ["a", "b", "c", "d"], "values": [{"x": 1}, 5, {"y": 2}, null]},
        "config": [1, 2]
    })");
    auto* settings = Resources::Load<ModuleSettings>("Odd");
    // Bad entries do not fail the load; the asset is returned with the fields that could be read.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->modules.Keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Text(settings->modules.At("a")), R"({"x":1})");
    EXPECT_EQ(Text(settings->modules.At("b")), "<none>") << "a bad value keeps its place, empty";
    EXPECT_EQ(Text(settings->modules.At("c")), R"({"y":2})") << "the later pairs stay paired";
    EXPECT_EQ(Text(settings->modules.At("d")), "<none>");
    EXPECT_EQ(Text(settings->config), R"({"preset":true})");
    const auto errors = Errors(log);
    // The index counts from zero within values, so the 5 that belongs to "b" is values[1].
    EXPECT_EQ(Containing(errors, "'values[1]' cannot be read as Pelnor.Libs.JSON.JSONObject"), 1u);
    EXPECT_EQ(Containing(errors, "'config'"), 1u);
    EXPECT_EQ(errors.size(), 2u) << "null is an empty value, not an error";

    // Every other kind of entry in a JSON object field.
    const std::vector<std::string> others = {R"("text")", "7", "true", R"("{\"a\":1}")"};
    // The last entry is a string whose text happens to be a JSON object; it is refused like other
    // text, not parsed a second time.
    for (size_t i = 0; i < others.size(); ++i) {
        // A separate path per round, Other0 to Other3, lets the check below tie the error to the
        // file just loaded.
        const std::string path = "Other" + std::to_string(i);
        WriteResource(path + ".json", R"({"config": )" + others[i] + "}");
        auto* other = Resources::Load<ModuleSettings>(path);
        ASSERT_NE(other, nullptr) << others[i];
        EXPECT_EQ(Text(other->config), R"({"preset":true})") << others[i];
        // Errors empties the capture each round, so a count of 1 cannot come from an earlier file.
        EXPECT_EQ(Containing(Errors(log), path + ".json: field 'config'"), 1u) << others[i];
    }
}

TEST(JSONDictionaryAsset, JSONFieldRoundTripsItsText) {
    TestHost host;
    LogCapture log;
    // The texts are already in the compact form ToString produces, so they can be compared
    // exactly. They cover nested objects and arrays, an empty array, a string with a space, a
    // negative fraction and a bare boolean.
    const std::vector<std::string> texts = {
        R"({"z":1,"a":{"m":[1,2,{"q":"w"}],"e":[]},"s":"two words"})",
        R"([3,"x",{"k":false}])",
        R"("plain")",
        "-12.5",
        "true",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string path = "Trip" + std::to_string(i);
        WriteResource(path + ".json", R"({"anything": )" + texts[i] + "}");
        auto* settings = Resources::Load<ModuleSettings>(path);
        ASSERT_NE(settings, nullptr) << texts[i];
        // A string node prints with its quotes, so "plain" comes back as JSON text and not as the
        // bare word.
        EXPECT_EQ(Text(settings->anything), texts[i]);
    }
    // The object field goes through its own reader, so the one text with an object at the top is
    // repeated for it.
    WriteResource("TripObject.json", R"({"config": )" + texts[0] + "}");
    EXPECT_EQ(Text(Resources::Load<ModuleSettings>("TripObject")->config), texts[0]);
    EXPECT_EQ(Errors(log), std::vector<std::string>{});

    // The registered reader itself, as any other loader of settings would call it.
    const auto& objectType = Platform::Reflection::TypeOf<JSONObjectPtr>();
    // The same name appears in the error lines for values that cannot be read as an object.
    EXPECT_EQ(objectType.FullName(), "Pelnor.Libs.JSON.JSONObject");
    ASSERT_NE(objectType.FromJSONText(), nullptr);
    EXPECT_EQ(objectType.FromJSONText()(texts[0]).As<JSONObjectPtr>().ToString(), texts[0]);
    // Called directly, the reader throws on an array. Loaded through Resources, the same mismatch
    // in config becomes a logged error and the default stays.
    EXPECT_THROW(objectType.FromJSONText()("[1]"), Platform::InvalidCastException);
}

TEST(JSONDictionaryAsset, NumbersReadTheSameInAnyCulture) {
    TestHost host;
    // German number format uses a decimal comma and groups digits with a point, so a reader that
    // followed the current culture could take 2.5 as 25. The scope must cover the load and the
    // reads below.
    Platform::ScopedCulture german(Platform::Culture::Named("de-DE"));
    WriteResource("Ratio.json", R"({"anything": {"ratio": 2.5, "big": 1e3}})");
    auto* settings = Resources::Load<ModuleSettings>("Ratio");
    ASSERT_NE(settings, nullptr);
    // 2.5 has an exact binary form, so comparing without a tolerance is sound.
    EXPECT_EQ(settings->anything["ratio"].AsDouble(), 2.5);
    EXPECT_EQ(settings->anything["big"].AsDouble(), 1000.0);
}

}  // namespace
