// The editor's start-up, panel and open button, its tabs and its deferred layout rebuilds, with
// the staff gate open and closed.
#include <gtest/gtest.h>

#include "devtools/editor/FPSCounter.h"
#include "engine/ui/EventSystem.h"
#include "services/cache/DataCache.h"
#include "tests/devtools/editor/EditorFixture.h"

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

namespace {
using namespace Pelnor::InGame::Editor;
using Pelnor::Services::DevTools::Cache::DataCache;

constexpr const char* kPanel = "InGameEditorCanvas";
constexpr const char* kOpenButton = "InGameEditorCanvas/Scaler/SafeArea/OpenButton";

// Counts the panels that really exist. The search with true also returns the loaded template, so
// prefabs are skipped; otherwise a single panel would count as two.
size_t LivePanels() {
    size_t n = 0;
    for (auto* p : Engine::FindObjectsOfType<InGameEditorUI>(true))
        if (!p->sceneObject()->isPrefab()) ++n;
    return n;
}

// The resource root, the staff answer and the first stage are all set before Boot, because the
// start-up already uses them. An answer given later would come after the editor had made its
// decision.
TEST(InGameEditor, WithoutStaffRightsNothingOfTheEditorExists) {
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    PelnorerChecker::SetAnswerForTests(false);
    Engine::Stages::Register(0, "Empty", [] {});
    host.Boot(0);
    host.RunFrames(4);
    EXPECT_EQ(LivePanels(), 0u);
    EXPECT_TRUE(Engine::FindObjectsOfType<Utility::FPSCounter>(true).empty());
    EXPECT_TRUE(Engine::FindObjectsOfType<InGameEditorUI>(true).empty());  // no template either
    EXPECT_EQ(Engine::UI::EventSystem::current(), nullptr);
    EXPECT_EQ(Engine::FindSceneObject("EventSystem"), nullptr);

    // The operations that go through the panel do nothing without one.
    InGameEditor& settings = *InGameEditor::Instance();
    // From here on each call runs with EditorCanvas() null, so all four have to cope with a
    // missing panel.
    EXPECT_EQ(settings.EditorCanvas(), nullptr);
    settings.Show();
    settings.Hide();
    settings.Switch();
    settings.UpdatePrefsView();
    // Nothing stored either: the flag still reads as its two defaults.
    EXPECT_TRUE(DataCache::GetBool(InGameEditor::DISPLAY_CONSOLE_BY_DEFAULT_KEY, true));
    // One key is read with both defaults. A stored value would give the same answer twice; getting
    // true and then false back shows that the key is absent.
    EXPECT_FALSE(DataCache::GetBool(InGameEditor::DISPLAY_CONSOLE_BY_DEFAULT_KEY, false));

    // A panel placed in a stage removes itself within two frames of being enabled.
    auto* placed = Engine::Instantiate(settings.EditorUITemplate());
    ASSERT_NE(placed, nullptr);
    // The reference turns false once its object is destroyed. The raw pointer must not be used
    // after the frames below, as it would then point at a dead object.
    Engine::Ref<InGameEditorUI> ref(placed);
    host.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST(InGameEditor, StaffGetOneHiddenPanelKeptAcrossStagesWithItsRowsBuilt) {
    EditorTest::Editor e;
    ASSERT_EQ(LivePanels(), 1u);  // made inactive, so its start-up never asked for a second one
    InGameEditorUI* panel = e.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sceneObject()->name(), kPanel);
    // The stage that outlives stage changes; in an ordinary stage the panel would go with it.
    EXPECT_EQ(panel->sceneObject()->stage(), Engine::Stages::KeptStage());
    EXPECT_TRUE(panel->sceneObject()->activeInHierarchy());
    // The root object is active while its main view and background are not: the open button must
    // work although the panel looks closed.
    EXPECT_FALSE(panel->mainView->activeSelf());
    EXPECT_FALSE(panel->background->activeSelf());
    // The rows are built at start-up, before anyone has opened the panel.
    EXPECT_GT(panel->cellsHolder->childCount(), 0);
    EXPECT_EQ(panel->cellHeight, 156);
    EXPECT_NE(Engine::UI::EventSystem::current(), nullptr);
    EXPECT_TRUE(panel->fpsCounterRef.fpsCounter->activeInHierarchy());
}

TEST(InGameEditor, ThePanelIsCopiedFromItsTemplateInactiveAndNamedWithoutClone) {
    // There is no Boot in this test, so the panel can be seen between being copied and being
    // started.
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    PelnorerChecker::SetAnswerForTests(true);
    InGameEditor& settings = *InGameEditor::Instance();
    InGameEditorUI* panel = settings.EditorCanvas();
    ASSERT_NE(panel, nullptr);
    // Its start-up waits for the start hook: nothing of it has run yet.
    EXPECT_FALSE(panel->sceneObject()->activeSelf());
    // -1 marks a height not yet worked out; after the start-up the other tests read 156.
    EXPECT_EQ(panel->cellHeight, -1);
    EXPECT_EQ(panel->sceneObject()->name(), kPanel);
    EXPECT_TRUE(settings.EditorUITemplate()->sceneObject()->activeSelf());  // the template is left as it was
    // A second request returns the same panel and makes no further copy, which the count below
    // confirms.
    EXPECT_EQ(settings.EditorCanvas(), panel);
    EXPECT_EQ(LivePanels(), 1u);
}

TEST(InGameEditor, DefaultSettingsPutAnInvisibleTappableButtonAtTheTopCentre) {
    EditorTest::Editor e;
    InGameEditorUI& panel = *e.panel();
    Engine::RectTransform& button = *panel.openButtonRefs.openButtonRectTransform;
    EXPECT_TRUE(button.sceneObject()->activeInHierarchy());
    // Only the alpha is 0. The object stays active, so it still receives taps, as the click at the
    // end shows.
    EXPECT_EQ(panel.openButtonRefs.openButtonCanvasGroup->alpha(), 0);
    EXPECT_EQ(button.anchorMin(), (Engine::Vector2{0.5f, 1}));
    EXPECT_EQ(button.anchorMax(), (Engine::Vector2{0.5f, 1}));
    EXPECT_EQ(button.pivot(), (Engine::Vector2{0.5f, 1}));
    EXPECT_EQ(button.sizeDelta(), (Engine::Vector2{600, 162}));
    EXPECT_EQ(button.anchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_FALSE(panel.openButtonRefs.squareSprite->activeSelf());
    EXPECT_TRUE(panel.openButtonRefs.rectSprite->activeSelf());
    // On screen: the top centre of the window, half the reference size.
    const Engine::Rect onScreen = button.ScreenRect();
    // The 600 units of width become 300 pixels at half scale. The top edge, y plus height, lies at
    // 960, which is the top of the window.
    EXPECT_FLOAT_EQ(onScreen.width, 300);
    EXPECT_FLOAT_EQ(onScreen.y + onScreen.height, 960);

    ASSERT_TRUE(e.ui->Click(kOpenButton));  // invisible, still tapped
    EXPECT_TRUE(panel.mainView->activeSelf());
    EXPECT_TRUE(panel.background->activeSelf());
}

TEST(InGameEditor, ButtonPlacesFollowTheTable) {
    EditorTest::Editor e;
    InGameEditorUI& panel = *e.panel();
    // One row for each position: the anchor, whether the square sprite is used, and the size.
    // Corners take the square of 200 by 200, the centres the wide sprite of 600 by 162.
    struct Case {
        EditorButtonPosition position;
        Engine::Vector2 anchor;
        bool square;
        Engine::Vector2 size;
    } cases[] = {
        {EditorButtonPosition::TopLeft, {0, 1}, true, {200, 200}},
        {EditorButtonPosition::TopCenter, {0.5f, 1}, false, {600, 162}},
        {EditorButtonPosition::TopRight, {1, 1}, true, {200, 200}},
        {EditorButtonPosition::BottomLeft, {0, 0}, true, {200, 200}},
        {EditorButtonPosition::BottomCenter, {0.5f, 0}, false, {600, 162}},
        {EditorButtonPosition::BottomRight, {1, 0}, true, {200, 200}},
    };
    // One button goes through all the cases, so each set-up must overwrite everything the one
    // before it left, both sprites included.
    Engine::RectTransform& button = *panel.openButtonRefs.openButtonRectTransform;
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.position));
        panel.SetupButton({.enabled = true, .position = c.position, .isInvisible = false});
        EXPECT_EQ(panel.openButtonRefs.openButtonCanvasGroup->alpha(), 1);
        EXPECT_EQ(button.anchorMin(), c.anchor);
        // With the pivot equal to the anchor, the button's own corner or edge sits on that of the
        // screen and the whole button stays inside it. For TopRight, {1, 1} puts its top right
        // corner into the screen's.
        EXPECT_EQ(button.pivot(), c.anchor);
        EXPECT_EQ(button.sizeDelta(), c.size);
        EXPECT_EQ(panel.openButtonRefs.squareSprite->activeSelf(), c.square);
        EXPECT_EQ(panel.openButtonRefs.rectSprite->activeSelf(), !c.square);
    }
    // A position outside the table keeps the placement; a disabled button is hidden.
    panel.SetupButton(
        {.enabled = true, .position = static_cast<EditorButtonPosition>(9), .isInvisible = false});
    // {1, 0} is left over from BottomRight, the last case of the table. Reordering the cases means
    // changing this value.
    EXPECT_EQ(button.anchorMin(), (Engine::Vector2{1, 0}));
    panel.SetupButton({.enabled = false});
    EXPECT_FALSE(button.sceneObject()->activeSelf());
}

TEST(InGameEditor, SwitchStoresTheTabAndTheNextShowReopensOnIt) {
    EditorTest::Editor e;
    InGameEditor& settings = e.settings();
    InGameEditorUI& panel = *e.panel();
    settings.Show();  // nothing stored yet: the log console
    EXPECT_TRUE(settings.displayConsoleByDefault);
    EXPECT_TRUE(panel.logContainer->activeSelf());
    EXPECT_FALSE(panel.editor->activeSelf());
    // The button of the tab in view cannot be pressed, so a tap cannot switch to the tab that is
    // already open.
    EXPECT_FALSE(panel.logsButton->interactable());

    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(panel.parametersButton->sceneObject())));
    // The default is the opposite of the expected answer, so a missing entry would read as true
    // and fail here. The check after the next Switch does the same with false.
    EXPECT_FALSE(DataCache::GetBool(InGameEditor::DISPLAY_CONSOLE_BY_DEFAULT_KEY, true));
    EXPECT_TRUE(panel.editor->activeSelf());
    EXPECT_TRUE(panel.editorFooter->activeSelf());
    EXPECT_FALSE(panel.consoleElements->activeSelf());
    EXPECT_TRUE(panel.parametersImage->activeSelf());
    EXPECT_FALSE(panel.logsImage->activeSelf());
    EXPECT_FALSE(panel.parametersButton->interactable());
    EXPECT_TRUE(panel.logsButton->interactable());

    settings.Switch();
    EXPECT_TRUE(DataCache::GetBool(InGameEditor::DISPLAY_CONSOLE_BY_DEFAULT_KEY, false));
    EXPECT_TRUE(panel.consoleFooter->activeSelf());
    // The third change of tab: the click went to the parameters, the first Switch to the console,
    // and this one back to the parameters. Hiding must keep that choice for the Show below.
    settings.Switch();
    settings.Hide();
    EXPECT_FALSE(panel.mainView->activeSelf());
    settings.Show();
    EXPECT_FALSE(settings.displayConsoleByDefault);
    EXPECT_TRUE(panel.editor->activeSelf());
}

TEST(InGameEditor, ABurstOfLayoutRequestsGivesOneRoutineAndThreeRebuilds) {
    EditorTest::Editor e;
    InGameEditorUI& panel = *e.panel();
    // Lets the rebuilds asked for by the start-up run out, since they would otherwise be counted
    // with those of the burst.
    e.host.RunFrames(4);
    ASSERT_FALSE(panel.isWaitingToRebuild);
    const int32_t before = panel.LayoutRebuildCount();
    // Twenty requests in one frame: the first rebuilds at once and starts the routine, the other
    // 19 find it waiting and add nothing. With one more rebuild at the end of each of the next two
    // frames, the total is 3.
    for (int i = 0; i < 20; ++i) panel.RebuildLayout();
    EXPECT_EQ(panel.LayoutRebuildCount(), before + 1);  // at the first request
    EXPECT_TRUE(panel.isWaitingToRebuild);
    e.host.RunFrames(1);
    EXPECT_EQ(panel.LayoutRebuildCount(), before + 2);  // at the end of the next frame
    e.host.RunFrames(1);
    EXPECT_EQ(panel.LayoutRebuildCount(), before + 3);
    EXPECT_FALSE(panel.isWaitingToRebuild);
    // Three idle frames show that the routine has ended and does not go on rebuilding.
    e.host.RunFrames(3);
    EXPECT_EQ(panel.LayoutRebuildCount(), before + 3);
}

TEST(InGameEditor, ARowTemplateWithoutHeightGivesRowsOf156) {
    EditorTest::Editor e;
    // Without a template there is no height to read, and CreateUI falls back to 156.
    e.settings().templateRefs.cellTemplate = nullptr;
    e.panel()->CreateUI();
    EXPECT_EQ(e.panel()->cellHeight, 156);
    // Puts another template in the place of the row template, so that its height can be set to 100
    // below. CreateUI has to run again, because that is where the height is read.
    e.settings().templateRefs.cellTemplate = e.settings().templateRefs.groupCellTemplate;
    e.settings().templateRefs.groupCellTemplate->sceneObject()->rectTransform()->SetSizeDelta({0, 100});
    e.panel()->CreateUI();
    EXPECT_EQ(e.panel()->cellHeight, 100);
}

}  // namespace
