/*
 * Loads an asset bundle from a folder of JSON files and looks objects up in it, both directly and
 * through a request that completes on a later frame. The fixture writes the files under the host's
 * temporary resources folder before loading, and the reflected type names tie each file's "$type"
 * entry to one of the structs here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/extensions/AssetBundleExtensions.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/TestHost.h"

namespace BundleTest {
struct Sword : Engine::Asset {
    // The default differs from the 7 in the JSON, so a test can tell a loaded value from an
    // untouched one.
    int32_t damage = 1;
};
struct Shield : Engine::Asset {
    int32_t armour = 1;
};
}  // namespace BundleTest

REFLECT_TYPE(BundleTest::Sword, "BundleTest.Sword", Engine::Asset) {
    field("damage", &Self::damage);
}
REFLECT_TYPE(BundleTest::Shield, "BundleTest.Shield", Engine::Asset) {
    field("armour", &Self::armour);
}

namespace ABE = Pelnor::Tools::Extensions::AssetBundleExtensions;

namespace {

struct Fixture {
    TestHost host;
    std::shared_ptr<Engine::AssetBundle> bundle;
    Fixture() {
        auto dir = host.TempDir() / "resources" / "Bundles" / "armoury";
        std::filesystem::create_directories(dir);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the bundle is loaded.
        std::ofstream(dir / "katana.json") << R"({"$type": "BundleTest.Sword", "damage": 7})";
        std::ofstream(dir / "buckler.json") << R"({"$type": "BundleTest.Shield", "armour": 3})";
        bundle = Engine::AssetBundle::LoadFromFile("Bundles/armoury");
    }
};

TEST(AssetBundleExtensions, TryGetObjectAnswersByNameAndType) {
    Fixture f;
    ASSERT_NE(f.bundle, nullptr);
    // Asset names are the file names without extension, in alphabetical order and not in the order
    // of writing.
    EXPECT_EQ(f.bundle->GetAllAssetNames(), (std::vector<std::string>{"buckler", "katana"}));
    BundleTest::Sword* sword = nullptr;
    ASSERT_TRUE(ABE::TryGetObject(*f.bundle, "katana", sword));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->damage, 7);
    // The result says whether the name is held, not whether the cast worked. A caller has to check
    // the pointer too, which is reset to null here although it held the katana before.
    EXPECT_TRUE(ABE::TryGetObject(*f.bundle, "buckler", sword)) << "held, but of another type";
    EXPECT_EQ(sword, nullptr);
    EXPECT_FALSE(ABE::TryGetObject(*f.bundle, "spear", sword));
    EXPECT_FALSE(ABE::TryGetObject(*f.bundle, "../escape", sword));
    EXPECT_EQ(Engine::AssetBundle::LoadFromFile("Bundles/none"), nullptr);
}

TEST(AssetBundleExtensions, AsyncLoadCompletesAtTheNextFrame) {
    Fixture f;
    std::shared_ptr<Engine::AssetBundleRequest> request;
    // An unknown name is refused at once and leaves no request behind to wait for.
    EXPECT_FALSE(ABE::TryGetObjectAsync(*f.bundle, "spear", request));
    EXPECT_EQ(request, nullptr);
    ASSERT_TRUE(ABE::TryGetObjectAsync(*f.bundle, "buckler", request));
    EXPECT_FALSE(request->isDone());
    f.host.RunFrames(1);
    ASSERT_TRUE(request->isDone());
    auto* shield = dynamic_cast<BundleTest::Shield*>(request->asset());
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->armour, 3);
}

}  // namespace
