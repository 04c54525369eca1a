/*
 * Checks where an asset singleton finds its instance, and that it is made and initialised once per
 * load. The tests write JSON files with different labels into the host's resources folder, so the
 * label read back tells which file won. Each case uses its own settings type, because the instance
 * and the init counter belong to the type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "foundation/singletons/AssetSingleton.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/TestHost.h"

namespace Pelnor::Test {
template <class T>
struct CountedAsset : Tools::KernixData::AssetSingleton<T> {
    // A static member of a template exists once per T, so the settings types below count
    // separately. The counters outlive a test, which is why tests that read one set it to 0 first.
    static inline int inits = 0;
    std::string label = "default";
    void OnInit() override { ++inits; }
};
struct NowhereSettings : CountedAsset<NowhereSettings> {};
struct RootSettings : CountedAsset<RootSettings> {};
struct FolderSettings : CountedAsset<FolderSettings> {};
struct LoadedSettings : CountedAsset<LoadedSettings> {};
}  // namespace Pelnor::Test

REFLECT_TYPE(Pelnor::Test::NowhereSettings, "Pelnor.Test.NowhereSettings", Engine::Asset) {
    field("label", &Self::label);
}
REFLECT_TYPE(Pelnor::Test::RootSettings, "Pelnor.Test.RootSettings", Engine::Asset) {
    field("label", &Self::label);
}
REFLECT_TYPE(Pelnor::Test::FolderSettings, "Pelnor.Test.FolderSettings", Engine::Asset) {
    field("label", &Self::label);
}
REFLECT_TYPE(Pelnor::Test::LoadedSettings, "Pelnor.Test.LoadedSettings", Engine::Asset) {
    field("label", &Self::label);
}

namespace {

using namespace Pelnor::Test;

void WriteResource(TestHost& host, const std::string& path, const std::string& text) {
    auto file = host.TempDir() / "resources" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(AssetSingleton, WithNoAssetAnywhereAnEmptyOneIsMadeOnceAndInitialisedOnce) {
    TestHost host;
    NowhereSettings::inits = 0;
    NowhereSettings* made = NowhereSettings::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->label, "default");
    EXPECT_EQ(NowhereSettings::Instance(), made);
    // With an instance already present this must not initialise again, so the count below stays at
    // 1.
    NowhereSettings::CreateCurrentInstance();
    EXPECT_EQ(NowhereSettings::inits, 1);
}

TEST(AssetSingleton, LooksAtTheRootThenTheLoadedAssetsThenKernixData) {
    TestHost host;
    // RootSettings exists in both places with different labels, and "root" shows that the top
    // folder is tried before KernixData.
    WriteResource(host, "RootSettings.json", R"({"label": "root"})");
    WriteResource(host, "KernixData/RootSettings.json", R"({"label": "folder"})");
    WriteResource(host, "KernixData/FolderSettings.json", R"({"label": "folder"})");
    // Neither the folder nor the file name matches the type, so this asset can be found only
    // because the explicit load below has already brought it in. It then wins over the KernixData
    // file.
    WriteResource(host, "Elsewhere/Loaded.json", R"({"label": "loaded"})");
    WriteResource(host, "KernixData/LoadedSettings.json", R"({"label": "folder"})");
    ASSERT_NE(Engine::Resources::Load<LoadedSettings>("Elsewhere/Loaded"), nullptr);

    EXPECT_EQ(RootSettings::Instance()->label, "root");
    EXPECT_EQ(FolderSettings::Instance()->label, "folder");
    EXPECT_EQ(LoadedSettings::Instance()->label, "loaded");
}

TEST(AssetSingleton, AnUnloadedAssetIsFoundAgainAtTheNextUse) {
    TestHost host;
    WriteResource(host, "RootSettings.json", R"({"label": "root"})");
    RootSettings::inits = 0;
    ASSERT_NE(RootSettings::Instance(), nullptr);
    // Unloading ends the life of the first instance, so a pointer from Instance() must not be kept
    // across this call.
    Engine::Resources::UnloadAll();
    EXPECT_EQ(RootSettings::Instance()->label, "root");
    // One init for the first load and one for the load after unloading.
    EXPECT_EQ(RootSettings::inits, 2);
}

}  // namespace
