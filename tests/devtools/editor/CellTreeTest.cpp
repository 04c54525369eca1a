// The tree of rows: groups, instance nodes and member rows, folding, and the favourites strip
// with its stored stars.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "devtools/editor/TypeSerialization.h"
#include "engine/log/Debug.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"
#include "tests/devtools/editor/EditorFixture.h"

namespace EditorTest {
// A marked component whose storage the next one takes once it is freed, as an allocator may hand
// a freed address to the next object of the same size (deterministic here, whatever the build).
class ReusedProbe : public Engine::Behaviour {
public:
    int32_t value = 0;

    static void* operator new(std::size_t size) {
        if (size > sizeof(slot) || slotTaken) return ::operator new(size);
        slotTaken = true;
        return slot;
    }
    static void operator delete(void* p) {
        if (p == slot)
            slotTaken = false;
        else
            ::operator delete(p);
    }

private:
    alignas(std::max_align_t) static inline unsigned char slot[4096];
    static inline bool slotTaken = false;
};
}  // namespace EditorTest

REFLECT_TYPE(EditorTest::ReusedProbe, "EditorTest.ReusedProbe", Engine::Behaviour) {
    attribute(Pelnor::InGame::Editor::ExposeClassAttribute{});
    field("value", &Self::value).attribute(Pelnor::InGame::Editor::ExposeFieldAttribute{});
}

namespace {
using namespace Pelnor::InGame::Editor;
using Pelnor::Services::DevTools::Cache::DataCache;
using Platform::Reflection::TypeOf;

std::vector<std::string> ChildNames(Engine::Transform* t) {
    std::vector<std::string> out;
    for (auto* c : t->Children())
        if (!c->sceneObject()->IsDestroyRequested()) out.push_back(c->sceneObject()->name());
    return out;
}

TEST(CellTree, GroupsHoldOneNodePerInstanceAndOneStaticNode) {
    EditorTest::Editor e;
    e.host.Spawn("First").AddComponent<EditorTest::Probe>();
    e.host.Spawn("Second").AddComponent<EditorTest::Probe>();
    auto* a = Engine::Resources::CreateInstance<EditorTest::ProbeSettings>();
    a->SetName("Easy");
    auto* b = Engine::Resources::CreateInstance<EditorTest::ProbeSettings>();
    b->SetName("Hard");
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();

    CellGroup* settingsGroup = panel.tree.GetGroup("ProbeSettings");
    ASSERT_NE(settingsGroup, nullptr);
    ASSERT_EQ(settingsGroup->groupInstances.size(), 2u);
    EXPECT_EQ(settingsGroup->groupInstances[0].second->cell->sceneObject()->name(), "Easy");
    EXPECT_EQ(settingsGroup->groupInstances[1].second->cell->sceneObject()->name(), "Hard");
    EXPECT_EQ(settingsGroup->groupInstances[0].second->representations.size(), 1u);
    EXPECT_EQ(settingsGroup->staticInstance, nullptr);

    // Two components: one node each, and the static field once, under "STATIC".
    CellGroup* probes = panel.tree.GetGroup("Probe");
    ASSERT_NE(probes, nullptr);
    EXPECT_EQ(ChildNames(probes->cell->refs.cellSubContentHolder.get()),
              (std::vector<std::string>{"First", "Second", "STATIC"}));
    ASSERT_NE(probes->staticInstance, nullptr);
    EXPECT_EQ(probes->staticInstance->representations.size(), 1u);
    // Every marked member but the method with a parameter has a row, in scan order.
    EXPECT_EQ(ChildNames(probes->groupInstances[0].second->cell->refs.cellSubContentHolder.get()),
              (std::vector<std::string>{"count", "speed", "flag", "mode", "label", "offset", "place", "list",
                                        "locked", "Doubled", "Poke"}));
    EXPECT_EQ(panel.tree.GetAllInstances().size(), 2u + 2u + 1u);  // probes, settings, the utility switches
    // The game's own classes have no live instance here: no group at all.
    EXPECT_EQ(panel.tree.GetGroup("RoundsSettings"), nullptr);
}

TEST(CellTree, WithoutLiveInstancesTheTreeSaysNothingToDisplay) {
    EditorTest::Editor e;
    InGameEditorUI& panel = *e.panel();
    panel.classes = {&TypeOf<EditorTest::Probe>(), &TypeOf<EditorTest::ProbeSettings>()};
    panel.CreateClassesCells();
    ASSERT_EQ(panel.tree.groups.size(), 1u);
    EXPECT_EQ(panel.tree.groups[0].first, "NOTHING TO DISPLAY");
    EXPECT_FALSE(panel.tree.groups[0].second->cell->refs.arrowImage->sceneObject()->activeSelf());
}

TEST(CellTree, OpeningFoldsEverythingAndToggleAllInstancesFlipsEachNode) {
    EditorTest::Editor e;
    e.host.Spawn("First").AddComponent<EditorTest::Probe>();
    e.host.Spawn("Second").AddComponent<EditorTest::Probe>();
    e.settings().Show();
    e.settings().Switch();  // to the parameters
    InGameEditorUI& panel = *e.panel();
    CellGroup& probes = *panel.tree.GetGroup("Probe");
    auto open = [](CellGroupInstance* node) {
        return node->cell->refs.cellSubContentHolder->sceneObject()->activeSelf();
    };
    EXPECT_FALSE(probes.cell->refs.cellSubContentHolder->sceneObject()->activeSelf());
    EXPECT_FALSE(open(probes.groupInstances[0].second.get()));

    panel.SetInstanceVisibility(probes.groupInstances[0].first, true, std::string("Probe"), false);
    panel.ToggleAllInstancesVisibility();
    EXPECT_FALSE(open(probes.groupInstances[0].second.get()));
    EXPECT_TRUE(open(probes.groupInstances[1].second.get()));
    EXPECT_FALSE(open(probes.staticInstance.get()));  // static nodes are left alone
    // The arrow turns with the fold; clicking a group's header unfolds it.
    EXPECT_FLOAT_EQ(probes.groupInstances[1].second->cell->refs.arrowImage->localEulerAngles().z, 270);
    panel.SetGroupVisibility("Unknown group", true, true);  // nothing to do
    e.host.RunFrames(3);
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(probes.cell->refs.cellContent->sceneObject())));
    EXPECT_TRUE(probes.cell->refs.cellSubContentHolder->sceneObject()->activeSelf());
}

TEST(CellTree, AStarIsStoredPerMemberAndInstanceAndCopiedIntoTheStrip) {
    EditorTest::Editor e;
    auto& probe = e.host.Spawn("ProbeObject").AddComponent<EditorTest::Probe>();
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    InGameEditorCell* row = e.Row("Probe", "ProbeObject", "count");
    ASSERT_NE(row, nullptr);
    const std::string key = "favorite-EditorTest.Probe.count_ProbeObject.Probe";
    EXPECT_EQ(row->GetFavoriteCacheKey(), key);
    EXPECT_FALSE(panel.favoriteView->activeSelf());

    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(row->refs.favButton->sceneObject())));
    EXPECT_TRUE(DataCache::GetBool(key, false));
    EXPECT_EQ(row->refs.favButtonImg->sprite(), row->refs.favSelectedImg);
    ASSERT_EQ(panel.GetFavoriteCount(), 1);
    EXPECT_TRUE(panel.favoriteView->activeSelf());
    InGameEditorCell* copy = panel.favoriteCells[0].second[0].second.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isInFavoriteView);
    EXPECT_EQ(copy->refs.text->text(), "[ProbeObject] count");
    EXPECT_EQ(copy->transform()->parent(), panel.favCellsHolder.get());
    // The copy edits the same live value.
    probe.count = 42;
    copy->UpdateVisualValue();
    e.host.RunFrames(3);
    ASSERT_TRUE(e.ui->Type(UiDriver::PathOf(copy->sceneObject()) +
                               "/CellContent/Indented/Holder/IntSerialization(Clone)/InputField",
                           "1"));
    EXPECT_EQ(probe.count, 421);

    // Unstarring the copy stores false and removes it; the row's star follows at its next enable.
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(copy->refs.favButton->sceneObject())));
    EXPECT_FALSE(DataCache::GetBool(key, true));
    EXPECT_EQ(panel.GetFavoriteCount(), 0);
    EXPECT_FALSE(panel.favoriteView->activeSelf());
    e.host.RunFrames(1);
    EXPECT_TRUE(panel.favCellsHolder->Children().empty());

    // The star survives a rebuild: the next opening makes the copy again.
    row->SetFavorite();
    e.settings().Show();
    EXPECT_EQ(panel.GetFavoriteCount(), 1);
}

TEST(CellTree, ANodeOrAFavouriteOfADestroyedObjectNeverAnswersForTheNextOneAtItsAddress) {
    EditorTest::Editor e;
    auto* first = &e.host.Spawn("First").AddComponent<EditorTest::ReusedProbe>();
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    ASSERT_NE(panel.tree.GetInstance(first, std::nullopt), nullptr);
    InGameEditorCell* row = e.Row("ReusedProbe", "First", "value");
    ASSERT_NE(row, nullptr);
    row->SetFavorite();
    ASSERT_EQ(panel.GetFavoriteCount(), 1);
    InGameEditorCell* firstCopy = panel.favoriteCells[0].second[0].second.get();

    const void* address = first;
    Engine::Destroy(first);
    e.host.RunFrames(1);
    auto* next = &e.host.Spawn("Next").AddComponent<EditorTest::ReusedProbe>();
    ASSERT_EQ(static_cast<const void*>(next), address);
    // The tree is not rebuilt yet: the new object has no node, and folding it folds nothing.
    EXPECT_EQ(panel.tree.GetInstance(next, std::nullopt), nullptr);
    // Its favourite is a copy of its own, not the destroyed object's.
    InGameEditorCell* nextCopy = panel.GetOrCreateFavoriteCell(row->representation, next);
    ASSERT_NE(nextCopy, nullptr);
    EXPECT_NE(nextCopy, firstCopy);
    EXPECT_EQ(nextCopy->instance.get(), next);
    EXPECT_EQ(panel.GetFavoriteCount(), 2);
}

TEST(CellTree, FavouriteKeysNameTheStaticSlotTheHierarchyOrTheAsset) {
    EditorTest::Editor e;
    auto& parent = e.host.Spawn("Root");
    e.host.Spawn("Child", parent.transform()).AddComponent<EditorTest::Probe>();
    auto* asset = Engine::Resources::CreateInstance<EditorTest::ProbeSettings>();
    asset->SetName("Easy");
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    InGameEditorCell* shared = panel.tree.GetGroup("Probe")->staticInstance->representations[0].second.get();
    EXPECT_EQ(shared->GetFavoriteCacheKey(), "favorite-EditorTest.Probe.shared_static");
    EXPECT_EQ(e.Row("Probe", "Child", "count")->GetFavoriteCacheKey(),
              "favorite-EditorTest.Probe.count_Root.Child.Probe");
    InGameEditorCell* level = e.Row("ProbeSettings", "Easy", "level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetFavoriteCacheKey(), "favorite-EditorTest.ProbeSettings.level_ProbeSettings.Easy." +
                                                std::to_string(asset->GetInstanceID()));
    shared->SetFavorite();
    ASSERT_EQ(panel.favoriteStaticCells.size(), 1u);
    EXPECT_EQ(panel.favoriteStaticCells[0].second->refs.text->text(), "[Static] shared");
    // A row whose instance was destroyed reads it as none: the static slot.
    InGameEditorCell* orphan = e.Row("Probe", "Child", "count");
    Engine::Destroy(parent.transform()->Find("Child")->sceneObject());
    e.host.RunFrames(1);
    ASSERT_TRUE(Engine::IsAlive(orphan));
    EXPECT_EQ(orphan->GetFavoriteCacheKey(), "favorite-EditorTest.Probe.count_static");
}

TEST(CellTree, AForcedFavouriteKeepsItsCopyWhenUnstarred) {
    EditorTest::Editor e;
    e.host.Spawn("Pinned").AddComponent<EditorTest::ForcedProbe>();
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    ASSERT_EQ(panel.GetFavoriteCount(), 1);
    InGameEditorCell* row = e.Row("ForcedProbe", "Pinned", "pinned");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsFavorite());
    row->ToggleFavorite();
    EXPECT_FALSE(DataCache::GetBool(row->GetFavoriteCacheKey(), true));
    EXPECT_EQ(panel.GetFavoriteCount(), 1);
    EXPECT_TRUE(row->IsFavorite());
}

TEST(CellTree, SixFavouritesGiveAStripOfFiveRowsThatFoldsAndUnfolds) {
    EditorTest::Editor e;
    e.host.Spawn("ProbeObject").AddComponent<EditorTest::Probe>();
    e.OpenParameters();
    InGameEditorUI& panel = *e.panel();
    for (const char* member : {"count", "speed", "flag", "mode", "label", "offset"})
        e.Row("Probe", "ProbeObject", member)->SetFavorite();
    EXPECT_EQ(panel.GetFavoriteCount(), 6);
    EXPECT_FLOAT_EQ(panel.scrollViewRectTransform->sizeDelta().y, 780);
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(panel.favoriteToggleButton->sceneObject())));
    EXPECT_FLOAT_EQ(panel.scrollViewRectTransform->sizeDelta().y, 0);
    EXPECT_FLOAT_EQ(panel.favoriteToggleImgTransform->localEulerAngles().z, 90);
    EXPECT_TRUE(panel.toogle);
    panel.UpdateFavoriteView();  // stays folded
    EXPECT_FLOAT_EQ(panel.scrollViewRectTransform->sizeDelta().y, 0);
    panel.ToggleFavoriteShrink();
    EXPECT_FLOAT_EQ(panel.scrollViewRectTransform->sizeDelta().y, 780);
    EXPECT_FLOAT_EQ(panel.favoriteToggleImgTransform->localEulerAngles().z, 0);
    EXPECT_FALSE(panel.toogle);
}

TEST(CellTree, MethodRowsCallTheirMethodAndMethodsWithParametersGetNone) {
    EditorTest::Editor e;
    auto& probe = e.host.Spawn("ProbeObject").AddComponent<EditorTest::Probe>();
    std::vector<std::string> lines;
    auto listener = Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType) { lines.push_back(m); });
    Engine::LogCallbacks::AddListener(listener);
    e.OpenParameters();
    Engine::LogCallbacks::RemoveListener(listener);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Method 'Add' has one or more parameters... This is not yet supported."),
              lines.end());
    EXPECT_EQ(e.Row("Probe", "ProbeObject", "Add"), nullptr);
    InGameEditorCell* poke = e.Row("Probe", "ProbeObject", "Poke");
    ASSERT_NE(poke, nullptr);
    EXPECT_EQ(poke->refs.text->text(), "Poke()");
    e.ScrollTo(poke->sceneObject());
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(poke->refs.methodInvokeButton->sceneObject())));
    EXPECT_EQ(probe.calls, 1);
}

}  // namespace
