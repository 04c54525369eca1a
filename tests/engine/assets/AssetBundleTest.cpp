// Asset bundles held in archives: what loads from a zip or a tar, what is refused, and what an
// unload takes with it.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Texture2D.h"
#include "engine/media/AudioClip.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/BundleArchive.h"
#include "tests/support/engine/TestHost.h"

namespace ArchiveBundleTest {
// Packs small archives in memory, opens them as asset bundles and checks what each load hands
// back. Armoury lists the contents, BundleArchive::Make packs them, and Open returns a bundle, or
// null with an error text. Blade is the JSON asset of the set: the registration below ties the
// type name and field written in katana.json to this struct. Its default damage of 1 differs from
// the stored 7, so a load that skipped the field would show.
struct Blade : Engine::Asset {
    int32_t damage = 1;
};
}  // namespace ArchiveBundleTest

REFLECT_TYPE(ArchiveBundleTest::Blade, "ArchiveBundleTest.Blade", Engine::Asset) {
    field("damage", &Self::damage);
}

namespace {

using ArchiveBundleTest::Blade;
using BundleArchive::Kind;

// Armoury asks for 3 by 2, unequal sides, so a loader that swapped width and height would be
// caught.
std::string Png(int32_t width, int32_t height) {
    Engine::Texture2D texture(width, height);
    auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

// Assets are named without their extension or a leading ./, so ./Sprites/petal.png is loaded as
// Sprites/petal; notes.txt is there to be left out of the names.
BundleArchive::Files Armoury() {
    return {{"katana.json", R"({"$type": "ArchiveBundleTest.Blade", "damage": 7})"},
            {"./Sprites/petal.png", Png(3, 2)},
            {"Sounds/hit.wav", BundleArchive::Wav(40)},
            {"notes.txt", "not an asset"}};
}

// The span only views the string. Some callers pass a temporary that is gone when their statement
// ends, so later loads must not depend on these bytes.
std::shared_ptr<Engine::AssetBundle> Open(const std::string& bytes, std::string& error) {
    return Engine::AssetBundle::LoadFromMemory(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "armoury", error);
}

TEST(AssetBundleArchive, ZipAndTarHoldJsonAssetsImagesAndSounds) {
    TestHost host;
    for (Kind kind : {Kind::Zip, Kind::Tar, Kind::TarGz}) {
        SCOPED_TRACE(BundleArchive::Name(kind));
        std::string error;
        auto bundle = Open(BundleArchive::Make(Armoury(), kind), error);
        ASSERT_NE(bundle, nullptr) << error;
        EXPECT_EQ(bundle->name(), "armoury");
        EXPECT_EQ(bundle->GetAllAssetNames(),
                  (std::vector<std::string>{"Sounds/hit", "Sprites/petal", "katana"}));
        EXPECT_TRUE(bundle->Contains("Sprites/petal"));
        EXPECT_FALSE(bundle->Contains("notes"));
        EXPECT_FALSE(bundle->Contains("../katana"));

        Blade* blade = bundle->LoadAsset<Blade>("katana");
        ASSERT_NE(blade, nullptr);
        EXPECT_EQ(blade->damage, 7);
        EXPECT_EQ(bundle->LoadAsset<Blade>("katana"), blade) << "the same object while it lives";
        EXPECT_EQ(bundle->LoadAsset<Blade>("Sprites/petal"), nullptr) << "an image is no JSON asset";

        auto texture = bundle->LoadTexture("Sprites/petal");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 2);
        Engine::AudioClip* clip = bundle->LoadAudioClip("Sounds/hit");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 40);
        EXPECT_EQ(clip->frequency(), 8000);
        EXPECT_EQ(bundle->LoadTexture("katana"), nullptr);
        // Drops this round's objects, so the next archive kind starts without them.
        bundle->Unload(true);
    }
}

TEST(AssetBundleArchive, WhatIsNoWholeArchiveIsRefusedWithItsReason) {
    TestHost host;
    const std::string zip = BundleArchive::Make(Armoury(), Kind::Zip);
    const std::string tar = BundleArchive::Make(Armoury(), Kind::Tar);
    std::string damaged = zip;
    // A byte of the stored sound changed: its checksum no longer matches.
    const size_t inSound = zip.find("data") + 20;
    // XOR with a non-zero value changes the byte whatever it held. The length stays the same, so
    // only the contents can give the damage away.
    damaged[inSound] = static_cast<char>(damaged[inSound] ^ 0x5a);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"a web page", "<html><body>Not found</body></html>"},
        {"half a zip", zip.substr(0, zip.size() / 2)},
        {"a zip without its last bytes", zip.substr(0, zip.size() - 10)},
        {"a tar cut inside a file", tar.substr(0, 1024 + 100)},
        {"a zip with a damaged file", damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(Open(c.bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(AssetBundleArchive, UnloadTakesWhatWasLoadedFromTheBundle) {
    TestHost host;
    std::string error;
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "Unload(true)" : "Unload(false)");
        auto bundle = Open(BundleArchive::Make(Armoury()), error);
        ASSERT_NE(bundle, nullptr) << error;
        // A Ref turns false once its object is destroyed, so it can still be asked after the
        // unload, where a raw pointer would dangle.
        Engine::Ref<Blade> blade = bundle->LoadAsset<Blade>("katana");
        Engine::Ref<Engine::AudioClip> clip = bundle->LoadAudioClip("Sounds/hit");
        // The returned shared_ptr is a temporary that goes at the end of this statement, so from
        // here on the texture lives only if the bundle holds it.
        std::weak_ptr<Engine::Texture2D> texture = bundle->LoadTexture("Sprites/petal");
        ASSERT_TRUE(blade && clip);
        EXPECT_FALSE(texture.expired()) << "the bundle holds what it loaded";

        bundle->Unload(all);
        EXPECT_EQ(static_cast<bool>(blade), !all);
        EXPECT_EQ(static_cast<bool>(clip), !all);
        if (all) {
            EXPECT_TRUE(texture.expired()) << "held by no one else";
        }
        EXPECT_FALSE(bundle->Contains("katana")) << "an unloaded bundle holds nothing";
        EXPECT_EQ(bundle->LoadAsset<Blade>("katana"), nullptr);
        // Unload(false) leaves the blade alive while the bundle no longer hands it out, so the
        // test unloads it by hand.
        if (blade) Engine::Resources::UnloadAsset(blade.get());
    }
}

}  // namespace
