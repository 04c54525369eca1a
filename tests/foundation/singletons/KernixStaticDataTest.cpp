/*
 * Checks a store of text pairs read from a JSON asset: lookups with a default, stored text parsed
 * as JSON, and edits that stay in memory. The fixture writes the asset file before a test asks for
 * the instance, since the instance takes its pairs from that file. Tests then change the loaded
 * copy freely, and the last one reads the file back to show that it kept its content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/json/JSONObject.h"
#include "foundation/singletons/KernixStaticData.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using StaticData = Pelnor::Tools::KernixData::KernixStaticData;

namespace {

// The fixture shares its name with the class under test, which is therefore reached through the
// StaticData alias.
struct KernixStaticData : ::testing::Test {
    TestHost host;
    void SetUp() override {
        auto file = host.TempDir() / "resources" / "KernixStaticData.json";
        // One of the keys is empty and one of the values is empty, which lets the tests tell a
        // missing pair from a stored blank.
        std::ofstream(file)
            << R"({"data": {"keys": ["Texts/title", "", "Texts/empty"], "values": ["Duel", "x", ""]}})";
    }
};

TEST_F(KernixStaticData, ReadsThePairsOfTheShippedAsset) {
    StaticData* data = StaticData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Get("Texts/title", "none"), "Duel");
    EXPECT_EQ(data->Get("Texts/empty", "none"), "") << "a stored empty text is a value";
    EXPECT_EQ(data->Get("Texts/missing", "none"), "none");
    EXPECT_TRUE(data->hasKey(""));
    EXPECT_EQ(data->Get("", "none"), "none") << "an empty key answers the default even when stored";
}

TEST_F(KernixStaticData, GetJSONParsesTheStoredTextOrAnswersTheDefault) {
    using Pelnor::Libs::JSON::JSONNode;
    using Pelnor::Libs::JSON::JSONNodePtr;
    StaticData* data = StaticData::Instance();
    data->Set("Data/level", R"({"rounds": 5, "names": ["a", "b"]})");
    data->Set("Data/empty", "");
    data->Set("Data/broken", R"({"rounds": 5}}})");
    data->Set("Data/bare", "42");
    const JSONNodePtr fallback = JSONNode::Parse(R"({"fallback": true})");

    JSONNodePtr level = data->GetJSON("Data/level", fallback);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level["rounds"].AsInt(), 5);
    EXPECT_EQ(data->GetJSON("Data/missing", fallback), fallback);
    EXPECT_EQ(data->GetJSON("", fallback), fallback);

    // Three texts that give the default and a warning: an empty one, one with braces left over
    // after a complete object, and a bare 42, which is refused although a lone number is valid
    // JSON.
    for (const char* key : {"Data/empty", "Data/broken", "Data/bare"}) {
        SCOPED_TRACE(key);
        // A new capture for each key, so a warning about one cannot satisfy the check for the
        // next.
        LogCapture log;
        JSONNodePtr answer;
        // The answer starts out null, so it can equal the fallback only if GetJSON returned it.
        EXPECT_NO_THROW(answer = data->GetJSON(key, fallback));
        EXPECT_EQ(answer, fallback);
        EXPECT_TRUE(log.Contains(std::string("[kernix]: KernixStaticData: the value of '") + key,
                                 Engine::EngineLogType::Warning));
    }
}

TEST_F(KernixStaticData, SetAndRemoveChangeTheMemoryCopyOnly) {
    StaticData* data = StaticData::Instance();
    data->Set("Texts/title", "Duel 2");
    data->Set("Texts/new", "n");
    // Setting an empty key does nothing, so the "x" from the file is still there below.
    data->Set("", "ignored");
    EXPECT_EQ(data->Get("Texts/title", ""), "Duel 2");
    EXPECT_EQ(data->data.Keys().back(), "Texts/new");
    EXPECT_EQ(data->data.At(""), "x");
    data->Remove("Texts/title");
    // Removing a key that was never stored has no effect.
    data->Remove("Texts/never");
    EXPECT_FALSE(data->hasKey("Texts/title"));

    std::ifstream file(host.TempDir() / "resources" / "KernixStaticData.json");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("\"Duel\""), std::string::npos) << "the asset file is never written";
}

}  // namespace
