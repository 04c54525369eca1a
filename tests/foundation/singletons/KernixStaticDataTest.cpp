#include "foundation/singletons/KernixStaticData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestHost.h"

using StaticData = Pelnor::Tools::KernixData::KernixStaticData;

namespace {

struct KernixStaticData : ::testing::Test {
    TestHost host;
    void SetUp() override {
        auto file = host.TempDir() / "resources" / "KernixStaticData.json";
        std::ofstream(file) << R"({"data": {"keys": ["Texts/title", "", "Texts/empty"], "values": ["Duel", "x", ""]}})";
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

TEST_F(KernixStaticData, SetAndRemoveChangeTheMemoryCopyOnly) {
    StaticData* data = StaticData::Instance();
    data->Set("Texts/title", "Duel 2");
    data->Set("Texts/new", "n");
    data->Set("", "ignored");
    EXPECT_EQ(data->Get("Texts/title", ""), "Duel 2");
    EXPECT_EQ(data->data.Keys().back(), "Texts/new");
    EXPECT_EQ(data->data.At(""), "x");
    data->Remove("Texts/title");
    data->Remove("Texts/never");
    EXPECT_FALSE(data->hasKey("Texts/title"));

    std::ifstream file(host.TempDir() / "resources" / "KernixStaticData.json");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("\"Duel\""), std::string::npos) << "the asset file is never written";
}

}  // namespace
