// The log console in the editor's second tab: built by the start-up for staff only, opened and
// closed with the panel, refreshed by its tab, and driving the panel through its own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devtools/console/CellScript.h"
#include "devtools/console/LogSystem.h"
#include "devtools/console/RecyclableScroller.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "tests/devtools/editor/EditorFixture.h"

namespace {
using namespace Pelnor::InGame::Editor;

// Object names from the canvas root down, joined by slashes; the console's controls are reached by
// adding to kConsole, as in "/Bar/Close".
constexpr const char* kOpenButton = "InGameEditorCanvas/Scaler/SafeArea/OpenButton";
constexpr const char* kCloseButton = "InGameEditorCanvas/Scaler/SafeArea/MainView/Header/CloseButton";
constexpr const char* kConsole = "InGameEditorCanvas/Scaler/SafeArea/MainView/LogContainer/Console/Panel";

// The list cells that show a row, top row first.
std::vector<CellScript*> ShownRows(LogSystem& console) {
    // Each pair ties a cell to its row number. The order of Cells() need not be the order on
    // screen, so the row is kept as the sort key. A cell without a row (RowOf below 0) or one that
    // is switched off is left out.
    std::vector<std::pair<int32_t, CellScript*>> shown;
    const auto& list = *console.consoleRefs.recyclableScroller->recyclingListView;
    for (size_t i = 0; i < list.Cells().size(); ++i)
        if (list.RowOf(i) >= 0 && list.Cells()[i]->activeInHierarchy())
            shown.emplace_back(list.RowOf(i), list.Cells()[i]->GetComponent<CellScript>());
    // Compares the row alone; the cell pointers say nothing about the order.
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CellScript*> out;
    out.reserve(shown.size());

    for (const auto& [row, cell] : shown) out.push_back(cell);
    return out;
}

// The shown row whose text holds `text`, or null.
CellScript* RowWith(LogSystem& console, const std::string& text) {
    // Searches the displayed cells only, so null means "not on screen now", not "never logged". If
    // several rows hold the text, the topmost one is returned.
    for (CellScript* cell : ShownRows(console))
        if (cell->descriptionLabel->text().find(text) != std::string::npos) return cell;
    return nullptr;
}

// Silences the console output for the length of a test, since the tests log warnings and errors on
// purpose. The switch back sits in the destructor because a failed ASSERT leaves the test body
// early, while the destructor still runs.
class EditorConsole : public ::testing::Test {
protected:
    EditorConsole() { Engine::LogCallbacks::SetConsoleOutput(false); }
    ~EditorConsole() override { Engine::LogCallbacks::SetConsoleOutput(true); }
};

TEST_F(EditorConsole, OpensFromThePanelWithTheLinesLoggedBefore) {
    // The editor comes first: its constructor boots the host, and that boot creates the console.
    // Asked before it, GetInstance would have nothing to return.
    EditorTest::Editor e;
    LogSystem* console = LogSystem::GetInstance();
    ASSERT_NE(console, nullptr);
    InGameEditorUI& panel = *e.panel();
    EXPECT_EQ(panel.logSystem.get(), console);
    EXPECT_EQ(e.ui->Find(kConsole), console->panel.get());
    EXPECT_TRUE(console->GetClosed());

    Engine::Debug::Log("before one");
    Engine::Debug::LogWarning("before two");
    Engine::Debug::LogError("before three");
    // Lets enough time pass for the waiting lines to be drained. Without this step the null below
    // could just mean that the lines had not arrived yet, and would prove nothing about a closed
    // console.
    e.host.Advance(1.1);
    EXPECT_EQ(RowWith(*console, "before one"), nullptr);  // drained, but not reloaded while closed

    ASSERT_TRUE(e.ui->Click(kOpenButton));
    EXPECT_FALSE(console->GetClosed());
    EXPECT_TRUE(panel.logContainer->activeInHierarchy());  // a first opening shows the console
    EXPECT_TRUE(console->panel->activeInHierarchy());
    e.host.RunFrames(2);
    for (const char* line : {"before one", "before two", "before three"})
        EXPECT_NE(RowWith(*console, line), nullptr) << line;

    // The console fills the tab, its bar at the tab's top.
    Engine::UI::Canvas::ForceUpdateCanvases();
    // Both rectangles are taken in screen space after the forced canvas update, so they can be
    // compared although the two objects sit at different depths of the tree. The tolerance of 1
    // absorbs rounding.
    const Engine::Rect tab = panel.logContainer->rectTransform()->ScreenRect();
    const Engine::Rect shown = console->panel->rectTransform()->ScreenRect();
    EXPECT_NEAR(shown.x, tab.x, 1);
    EXPECT_NEAR(shown.y, tab.y, 1);
    EXPECT_NEAR(shown.width, tab.width, 1);
    EXPECT_NEAR(shown.height, tab.height, 1);
    // y grows upwards on screen, so yMax is the top edge: the bar has to touch the top of the tab.
    const Engine::Rect bar = e.ui->Find(std::string(kConsole) + "/Bar")->rectTransform()->ScreenRect();
    EXPECT_NEAR(bar.yMax(), tab.yMax(), 1);

    // Its rows and controls take taps inside the tab.
    CellScript* warning = RowWith(*console, "before two");
    ASSERT_NE(warning, nullptr);
    // The cells share one name, so the tap goes by place.
    Engine::UI::Canvas::ForceUpdateCanvases();
    // The topmost object at the row's centre may be a graphic inside the cell, hence the check for
    // a child of the row instead of the row itself. It also fails when some other widget covers
    // the row, which would swallow the tap.
    const Engine::Vector2 at = warning->sceneObject()->rectTransform()->ScreenRect().center();
    Engine::SceneObject* top = Engine::UI::EventSystem::ObjectUnder(at);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->transform()->IsChildOf(warning->transform())) << UiDriver::PathOf(top);
    ASSERT_TRUE(e.ui->ClickAt(at));
    EXPECT_TRUE(console->IsLogDetail());
    // Ties the detail view to the row that was tapped: any other row would open the view too, but
    // with other text.
    EXPECT_NE(console->LogDetailToCopy().find("before two"), std::string::npos);
    e.host.RunFrames(1);
    ASSERT_TRUE(e.ui->Click(std::string(kConsole) + "/Detail/Back"));
    EXPECT_FALSE(console->IsLogDetail());
    // The toggle starts switched on, as the error line was displayed above, so one click turns
    // errors off. "before three" was logged with LogError and has to be gone after the next frame.
    ASSERT_TRUE(e.ui->Click(std::string(kConsole) + "/Bar/ErrorToggle"));
    EXPECT_FALSE(console->IsSelectedError());
    e.host.RunFrames(1);
    EXPECT_EQ(RowWith(*console, "before three"), nullptr);
}

TEST_F(EditorConsole, TheTabsSwitchBetweenTheTreeAndTheConsole) {
    EditorTest::Editor e;
    LogSystem& console = *LogSystem::GetInstance();
    InGameEditorUI& panel = *e.panel();
    ASSERT_TRUE(e.ui->Click(kOpenButton));
    // The path is worked out from the panel's own reference, so moving the tab button in the
    // hierarchy does not break the click.
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(panel.parametersButton->sceneObject())));
    EXPECT_FALSE(console.panel->activeInHierarchy());
    EXPECT_TRUE(panel.editor->activeInHierarchy());

    // Logged while the console's panel is inactive: the line must still be collected and turn up
    // once the tab comes back.
    Engine::Debug::Log("while on the tree");
    e.host.Advance(1.1);
    ASSERT_TRUE(e.ui->Click(UiDriver::PathOf(panel.logsButton->sceneObject())));
    EXPECT_TRUE(console.panel->activeInHierarchy());
    e.host.RunFrames(2);
    EXPECT_NE(RowWith(console, "while on the tree"), nullptr);

    // The console's own switch goes through the panel too.
    console.Switch();
    // The click on the logs tab had left the flag true, so the first Switch gives false with the
    // tree in view, and the second gives true again.
    EXPECT_FALSE(e.settings().displayConsoleByDefault);
    EXPECT_TRUE(panel.editor->activeInHierarchy());
    console.Switch();
    EXPECT_TRUE(e.settings().displayConsoleByDefault);
}

TEST_F(EditorConsole, ClosingDropsTheRowsAndOpeningRebuildsThemFiltered) {
    EditorTest::Editor e;
    LogSystem& console = *LogSystem::GetInstance();
    InGameEditorUI& panel = *e.panel();
    Engine::Debug::Log("kept alpha");
    Engine::Debug::Log("kept beta");
    e.host.Advance(1.1);
    ASSERT_TRUE(e.ui->Click(kOpenButton));
    // Typed in capitals against "kept beta" in small letters: the filter ignores case.
    ASSERT_TRUE(e.ui->Type(std::string(kConsole) + "/Filter", "BETA"));
    e.host.RunFrames(1);
    EXPECT_EQ(RowWith(console, "kept alpha"), nullptr);
    ASSERT_NE(RowWith(console, "kept beta"), nullptr);

    // The console's close button closes the editor panel.
    ASSERT_TRUE(e.ui->Click(std::string(kConsole) + "/Bar/Close"));
    EXPECT_FALSE(panel.mainView->activeSelf());
    EXPECT_TRUE(console.GetClosed());
    // Closing empties the list itself, not just the view, so the count after the next opening
    // shows that the rows were built anew.
    EXPECT_EQ(console.LogsList().Count(), 0);

    ASSERT_TRUE(e.ui->Click(kOpenButton));
    EXPECT_FALSE(console.GetClosed());
    // A lower bound, since the log may hold other lines besides the two of this test.
    EXPECT_GE(console.LogsList().Count(), 2);
    e.host.RunFrames(1);
    EXPECT_EQ(RowWith(console, "kept alpha"), nullptr);  // the filter is applied again
    EXPECT_NE(RowWith(console, "kept beta"), nullptr);

    // So does the panel's own close button.
    ASSERT_TRUE(e.ui->Click(kCloseButton));
    EXPECT_FALSE(panel.mainView->activeSelf());
    EXPECT_TRUE(console.GetClosed());
    EXPECT_EQ(console.LogsList().Count(), 0);
}

TEST_F(EditorConsole, NothingOfTheConsoleWithoutStaffRights) {
    // The false is handed to the staff check before the boot, so the start-up already runs without
    // the rights.
    EditorTest::Editor e(false);
    e.host.RunFrames(3);
    EXPECT_EQ(LogSystem::GetInstance(), nullptr);
    // Passing true widens the search to inactive objects, so a console that was built but hidden
    // would be found as well.
    EXPECT_TRUE(Engine::FindObjectsOfType<LogSystem>(true).empty());
    EXPECT_EQ(Engine::FindSceneObject("LogConsole"), nullptr);
}

}  // namespace
