// The in-game editor over the game's own marked settings: the class list holds them, their
// records key on class and member, and two timing assets give one group of two nodes.
#include <gtest/gtest.h>

#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/TypeSerialization.h"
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
    out.reserve(types.size());

    for (auto* t : types) out.push_back(t->FullName());
    return out;
}

// Children whose destruction has been requested can still hang under the transform, so they are
// skipped; the rest keep their child order.
std::vector<std::string> ChildNames(Engine::Transform* t) {
    std::vector<std::string> out;
    for (auto* c : t->Children())
        if (!c->sceneObject()->IsDestroyRequested()) out.push_back(c->sceneObject()->name());
    return out;
}

TEST(EditorGameSettings, ClassListHoldsTheGameSettingsAndTheUtilitySwitches) {
    const auto names = Names(InGameEditor::FindExposedClasses());
    // Tests membership alone, so further exposed classes or another order do not break it.
    for (const char* expected :
         {"GameTimeSettings", "RoundsSettings", "Pelnor.InGame.Editor.Utility.UtilityFunctions"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

// A favourite's key is "favorite-" plus class, dot and member, as in
// "favorite-RoundsSettings.rounds"; renaming either the class or the member therefore changes the
// key.
TEST(EditorGameSettings, RecordsFollowDeclarationOrderAndKeyOnClassAndMember) {
    const auto fields = InGameEditor::FindExposedFields(TypeOf<RoundsSettings>());
    // Guards the fields[0] reads that follow.
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->GetFavoriteKey(), "favorite-RoundsSettings.rounds");
    EXPECT_EQ(fields[0]->type, &TypeOf<RoundsSettings>());
    EXPECT_FALSE(fields[0]->isStatic);
    ASSERT_NE(fields[0]->editableExposeAttribute(), nullptr);

    std::vector<std::string> names;
    for (const auto& r : InGameEditor::FindExposedFields(TypeOf<GameTimeSettings>()))
        names.push_back(r->field->Name());
    // Comparing whole lists pins the order as well as the content. Exposing another
    // GameTimeSettings field means extending this list and the row count of seven in the test
    // below.
    EXPECT_EQ(names,
              (std::vector<std::string>{"readyTime", "steadyMinTime", "steadyMaxTime", "attackSpanTime",
                                        "attackExtraTime", "winnerDelayTime", "winnerCanvasDelay"}));
    // Unmarked members (the properties of the same values) are left out.
    EXPECT_TRUE(InGameEditor::FindExposedProperties(TypeOf<GameTimeSettings>()).empty());
}

TEST(EditorGameSettings, TwoTimingAssetsGiveOneGroupWithTwoNodesOfSevenRows) {
    EditorTest::Editor e;
    // Both assets exist before Show is called, and the names given here are the node names
    // compared at the end.
    for (const char* name : {"Fast", "Slow"})
        Engine::Resources::CreateInstance<GameTimeSettings>()->SetName(name);
    e.settings().Show();
    CellGroup* group = e.panel()->tree.GetGroup("GameTimeSettings");
    // The group is dereferenced from here on, so a missing one ends the test.
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->groupInstances.size(), 2u);
    // Seven rows per node, one for each exposed field listed in the records test above.
    for (const auto& [object, node] : group->groupInstances) EXPECT_EQ(node->representations.size(), 7u);
    EXPECT_EQ(ChildNames(group->cell->refs.cellSubContentHolder.get()),
              (std::vector<std::string>{"Fast", "Slow"}));
}

}  // namespace
