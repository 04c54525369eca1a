/*
 * Exercises a palette that maps material names to materials and holds named saves, each with
 * parallel lists of names and colours. Asking for the current save of a fresh palette creates one
 * called "White", and applying a save writes its colours into the materials' "_Color". Palettes
 * are built in memory or loaded from a JSON resource, and both kinds must survive bad selections,
 * uneven lists and empty material slots.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "foundation/extensions/ColorPaletteAsset.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::UI::ColorPalette::ColorPaletteAsset;
using Platform::Color;

namespace {

std::shared_ptr<Engine::Material> NewMaterial() {
    // A new shader and material on each call, so colouring one material cannot show up in another.
    return std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>("Standard"));
}

struct Fixture {
    // Members are initialised in declaration order, so the host exists before the palette is
    // created through Resources.
    TestHost host;
    ColorPaletteAsset* palette = Engine::Resources::CreateInstance<ColorPaletteAsset>();
};

TEST(ColorPaletteAsset, ValidationCreatesWhiteAndMaterialsJoinEverySave) {
    Fixture f;
    auto* save = f.palette->GetCurrentSave();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->name, "White");
    auto red = NewMaterial();
    EXPECT_TRUE(f.palette->AddMaterial("hull", red));
    // A second material under a used name is refused and the lists keep their single entry.
    EXPECT_FALSE(f.palette->AddMaterial("hull", NewMaterial()));
    EXPECT_EQ(f.palette->materials.size(), 1u);
    // Adding a material also appends its name and a white entry to the existing save, which keeps
    // the two lists the same length.
    EXPECT_EQ(f.palette->saves[0].materialNames, (std::vector<std::string>{"hull"}));
    EXPECT_EQ(f.palette->saves[0].materialColors, (std::vector<Color>{Color::white()}));
    EXPECT_FALSE(f.palette->RemoveMaterial("sail"));
}

TEST(ColorPaletteAsset, ApplyingSetsColoursAndMissingNamesGiveWhite) {
    Fixture f;
    auto hull = NewMaterial(), sail = NewMaterial();
    f.palette->AddMaterial("hull", hull);
    f.palette->AddMaterial("sail", sail);
    std::vector<std::string> onlyHull{"hull"};
    // The save lists just "hull", so "sail" has no colour of its own and falls back to white when
    // it is applied.
    f.palette->CreateSave("Night", Color{0, 0, 1, 1}, &onlyHull);
    EXPECT_TRUE(f.palette->ApplySave("Night"));
    EXPECT_EQ(hull->GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(sail->GetColor("_Color"), Color::white());
    EXPECT_FALSE(f.palette->ApplySave("Dawn"));
}

TEST(ColorPaletteAsset, DuplicateThenDeleteAndOutOfRangeStatesNeverIndexPastTheLists) {
    Fixture f;
    auto hull = NewMaterial();
    f.palette->AddMaterial("hull", hull);
    // Makes sure "White" sits at index 0, so the copy lands at index 1 and becomes the selection.
    f.palette->GetCurrentSave();
    f.palette->DuplicateCurrentSave("Copy");
    EXPECT_EQ(f.palette->selectedSave, 1);
    // Removes index 1; the selection must move back to 0, as 1 would now lie past the end.
    f.palette->DeleteCurrentSave();
    ASSERT_EQ(f.palette->saves.size(), 1u);
    EXPECT_EQ(f.palette->saves[0].name, "White");
    EXPECT_EQ(f.palette->selectedSave, 0);

    f.palette->DeleteCurrentSave();  // the last one
    EXPECT_TRUE(f.palette->saves.empty());
    EXPECT_TRUE(f.palette->ApplyCurrentSave());  // validates: a new "White"
    // With one save, a stored selection of 7 is tolerated by ApplyCurrentSave, while an explicit
    // request for index 7 is refused.
    f.palette->selectedSave = 7;
    EXPECT_TRUE(f.palette->ApplyCurrentSave());
    EXPECT_FALSE(f.palette->ApplySave(7));

    f.palette->saves[0].materialColors.clear();  // parallel lists out of step
    // Black first, so that finding white afterwards proves ApplySave wrote the fallback colour.
    hull->SetColor("_Color", Color::black());
    f.palette->ApplySave(0);
    EXPECT_EQ(hull->GetColor("_Color"), Color::white());
}

TEST(ColorPaletteAsset, LoadsFromASettingsFile) {
    TestHost host;
    std::filesystem::create_directories(host.TempDir() / "resources" / "UI");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // Load reads it.
    std::ofstream(host.TempDir() / "resources" / "UI" / "Palette.json")
        << R"({"selectedSave": 1, "materialNames": ["hull"], "saves": [
              {"name": "A", "materialNames": ["hull"], "materialColors": [{"r":1,"g":0,"b":0,"a":1}]},
              {"name": "B", "materialNames": ["hull"], "materialColors": [{"r":0,"g":1,"b":0,"a":1}]}]})";
    // The resource path is relative to the resources directory and has no extension.
    auto* palette = Engine::Resources::Load<ColorPaletteAsset>("UI/Palette");
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->saves.size(), 2u);
    EXPECT_EQ(palette->GetCurrentSave()->name, "B");
}

TEST(ColorPaletteAsset, MaterialsListedInTheFileTakeTheSavesColours) {
    TestHost host;
    LogCapture log;
    std::filesystem::create_directories(host.TempDir() / "resources" / "UI");
    // Three names meet one usable material, a null and an entry without a shader; the colour is
    // written as an array here instead of an object.
    std::ofstream(host.TempDir() / "resources" / "UI" / "Palette.json")
        << R"({"materialNames": ["hull", "sail", "mast"],
               "materials": [{"shader": "Standard", "name": "Hull"}, null, {"name": "no shader"}],
               "saves": [{"name": "A", "materialNames": ["hull"], "materialColors": [[1, 0, 0, 1]]}]})";
    auto* palette = Engine::Resources::Load<ColorPaletteAsset>("UI/Palette");
    ASSERT_NE(palette, nullptr);
    // Unusable entries keep their slot as null, otherwise later materials would slide under other
    // names.
    ASSERT_EQ(palette->materials.size(), 3u) << "one slot per material name";
    auto hull = palette->GetMaterial("hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->name(), "Hull");
    EXPECT_EQ(hull->shader()->name(), "Standard");
    EXPECT_EQ(palette->GetMaterial("sail"), nullptr);
    EXPECT_EQ(palette->GetMaterial("mast"), nullptr);
    EXPECT_TRUE(log.Contains("a material needs its shader's name", Engine::EngineLogType::Error));

    // Null materials are logged and passed over, and the call still succeeds for "hull".
    EXPECT_TRUE(palette->ApplyCurrentSave());
    EXPECT_EQ(hull->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(log.Contains("Color Palette: Material `sail` is null, can't apply color.",
                             Engine::EngineLogType::Log));
}

}  // namespace
