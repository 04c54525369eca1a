// The exposure markers' discovery: the marked classes, the member records with their favourite
// keys, and the instances of each class.
#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/editor/ExposeAttributes.h"
#include "devtools/editor/InGameEditor.h"
#include "engine/log/Debug.h"
#include "game/duel/GameTimeSettings.h"
#include "game/duel/RoundsSettings.h"
#include "platform/reflection/Reflect.h"
#include "tests/devtools/editor/EditorFixture.h"

namespace {
using namespace Pelnor::InGame::Editor;
using Platform::Reflection::TypeOf;

std::vector<std::string> Names(const std::vector<const Platform::Reflection::Type*>& types) {
    std::vector<std::string> out;
    for (auto* t : types) out.push_back(t->FullName());
    return out;
}

TEST(ExposedMembers, ClassListHoldsTheGameSettingsAndTheUtilitySwitches) {
    const auto names = Names(InGameEditor::FindExposedClasses());
    for (const char* expected :
         {"GameTimeSettings", "RoundsSettings", "Pelnor.InGame.Editor.Utility.UtilityFunctions",
          "EditorTest.Probe", "EditorTest.ProbeSettings"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(std::find(names.begin(), names.end(), "EditorTest.Unmarked"), names.end());
}

}  // namespace
namespace {
using Pelnor::InGame::Editor::ExposeClassAttribute;
using Pelnor::InGame::Editor::ExposeFieldAttribute;
using Pelnor::InGame::Editor::ExposeMethodAttribute;
using Pelnor::InGame::Editor::ExposePropertyAttribute;
ExposeFieldAttribute ReadOnlyField() {
    ExposeFieldAttribute a;
    a.ReadOnly = true;
    return a;
}
}  // namespace

REFLECT_ENUM(EditorTest::Mode, "EditorTest.Mode") {
    value("A", EditorTest::Mode::A);
    value("B", EditorTest::Mode::B);
}

REFLECT_TYPE(EditorTest::Probe, "EditorTest.Probe", Engine::Behaviour) {
    attribute(ExposeClassAttribute{});
    field("count", &Self::count).attribute(ExposeFieldAttribute{});
    field("speed", &Self::speed).attribute(ExposeFieldAttribute{});
    field("flag", &Self::flag).attribute(ExposeFieldAttribute{});
    field("mode", &Self::mode).attribute(ExposeFieldAttribute{});
    field("label", &Self::label).attribute(ExposeFieldAttribute{});
    field("offset", &Self::offset).attribute(ExposeFieldAttribute{});
    field("place", &Self::place).attribute(ExposeFieldAttribute{});
    field("list", &Self::list).attribute(ExposeFieldAttribute{});
    field("locked", &Self::locked).attribute(ReadOnlyField());
    staticField("shared", &EditorTest::Probe::shared).attribute(ExposeFieldAttribute{});
    property("Doubled", &Self::Doubled).attribute(ExposePropertyAttribute{});
    method("Poke", &Self::Poke).attribute(ExposeMethodAttribute{});
    method("Add", &Self::Add).attribute(ExposeMethodAttribute{});
    field("calls", &Self::calls);
}

REFLECT_TYPE(EditorTest::ProbeSettings, "EditorTest.ProbeSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("level", &Self::level).attribute(ExposeFieldAttribute{});
}

REFLECT_TYPE(EditorTest::Plain, "EditorTest.Plain") {
    attribute(ExposeClassAttribute{});
    field("value", &Self::value).attribute(ExposeFieldAttribute{});
}
