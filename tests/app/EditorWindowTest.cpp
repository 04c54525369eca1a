// The game in a real window of a virtual X display with the staff gate open: a click on the
// editor's (invisible) open button shows the panel; the screenshots show the panel's rows and
// the frame-rate counter, and the console tab with the lines logged before, over the game. The
// tests run themselves again under xvfb-run for the windowed part.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "devtools/console/CellScript.h"
#include "devtools/console/LogSystem.h"
#include "devtools/console/RecyclableScroller.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/assets/Png.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "tests/app/StaffGame.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

namespace {

namespace fs = std::filesystem;
namespace Ed = Pelnor::InGame::Editor;

constexpr const char* kShotVariable = "DUEL_EDITOR_WINDOW_SHOT";
constexpr const char* kConsoleShotVariable = "DUEL_EDITOR_CONSOLE_WINDOW_SHOT";
constexpr int kWidth = 540, kHeight = 960;

struct Shot {
    Engine::Png::Image image;
    const uint8_t* At(int x, int yFromBottom) const {
        const int y = kHeight - 1 - yFromBottom;
        return &image.rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }
    bool Is(int x, int yFromBottom, Engine::Color c) const {
        const uint8_t* p = At(x, yFromBottom);
        auto near = [](uint8_t v, float f) {
            return std::abs(v - static_cast<int>(std::lround(f * 255))) <= 3;
        };
        return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
    }
    // Pixels inside a screen rectangle that are one of the counter's colours.
    int CountColoured(Engine::Rect r) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const uint8_t* p = At(x, y);
                const bool green = p[1] > 200 && p[0] < 90 && p[2] < 90;
                const bool red = p[0] > 200 && p[1] < 90 && p[2] < 90;
                const bool yellow = p[0] > 200 && p[1] > 180 && p[2] < 90;
                if (green || red || yellow) ++n;
            }
        return n;
    }
    bool AnyBright(Engine::Rect r) const {
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (const uint8_t* p = At(x, y); p[0] > 180 && p[1] > 180 && p[2] > 180) return true;
        return false;
    }
};

// The windowed part: runs only inside the virtual display.
void OpenThePanel(const fs::path& file) {
    StaffGame game;
    ASSERT_TRUE(game.Start());
    TestHost& host = game.host;
    Engine::DesktopWindow& window = *game.window;
    Ed::InGameEditorUI* panel = game.panel;
    ASSERT_FALSE(panel->mainView->activeSelf());

    game.ClickOn(panel->openButtonRefs.openButtonRectTransform->sceneObject());
    ASSERT_TRUE(panel->mainView->activeSelf());
    if (!panel->editor->activeSelf()) game.ClickOn(panel->parametersButton->sceneObject());
    ASSERT_TRUE(panel->editor->activeSelf());
    host.RunFrames(2);
    Ed::CellGroup& roundsGroup = *panel->tree.GetGroup("RoundsSettings");
    game.ClickOn(roundsGroup.cell->refs.cellContent->sceneObject());
    host.RunFrames(2);
    game.ClickOn(roundsGroup.groupInstances.at(0).second->cell->refs.cellContent->sceneObject());
    host.Advance(1.2);  // the counter shows its first rates
    ASSERT_TRUE(window.SaveScreenshot(file));

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Shot shot{Engine::Png::Decode(bytes)};
    ASSERT_EQ(shot.image.width, kWidth);
    ASSERT_EQ(shot.image.height, kHeight);

    // Every group header and the unfolded instance header show their row colour at their right end.
    Engine::UI::Canvas::ForceUpdateCanvases();
    int headers = 0;
    for (const auto& [name, group] : panel->tree.groups) {
        Ed::InGameEditorCell& cell = *group->cell;
        const Engine::Rect r = cell.refs.cellContent->ScreenRect();
        EXPECT_TRUE(
            shot.Is(static_cast<int>(r.xMax()) - 6, static_cast<int>(r.center().y), cell.refs.groupColor))
            << name;
        ++headers;
    }
    EXPECT_GE(headers, 3);  // the two game settings and the utility switches
    Ed::CellGroupInstance* rounds = panel->tree.GetGroup("RoundsSettings")->groupInstances.at(0).second.get();
    const Engine::Rect node = rounds->cell->refs.cellContent->ScreenRect();
    EXPECT_TRUE(shot.Is(static_cast<int>(node.xMax()) - 6, static_cast<int>(node.center().y),
                        rounds->cell->refs.instanceColor));
    // The member row of the rounds, with its value.
    Ed::InGameEditorCell& row = *rounds->representations.at(0).second;
    const Engine::Rect member = row.refs.cellContent->ScreenRect();
    EXPECT_TRUE(shot.Is(static_cast<int>(member.xMax()) - 6, static_cast<int>(member.center().y),
                        row.refs.evenColor));
    EXPECT_GT(member.y, 0);
    // The frame-rate counter's digits.
    EXPECT_GT(shot.CountColoured(panel->fpsCounterRef.fpsCounter->rectTransform()->ScreenRect()), 20);
    window.Close();
}

TEST(EditorWindow, TheOpenedPanelDrawsItsRowsAndTheFrameRate) {
    if (const char* shot = std::getenv(kShotVariable)) {
        OpenThePanel(shot);
        return;
    }
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing: bash scripts/install-deps.sh installs it";
    const fs::path shot = fs::path(DUEL_BINARY_DIR) / "editor-window.png";
    fs::remove(shot);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path log = fs::path(DUEL_BINARY_DIR) / "editor-window-test.txt";
    // The display libraries keep memory until exit, which a sanitizer build would call leaks.
    const std::string command =
        "xvfb-run -a env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
        std::string(kShotVariable) + "=" + shot.string() + " " + self.string() +
        " --gtest_filter=EditorWindow.TheOpenedPanelDrawsItsRowsAndTheFrameRate >" + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream logIn(log);
    const std::string output((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(shot)) << output;
}

Engine::Rect ScreenRectOf(const Engine::SceneObject* o) {
    return o->rectTransform()->ScreenRect();
}

// The windowed part of the console test: lines of each type are logged, then the open button
// shows the panel on its console tab over the game.
void OpenTheConsole(const fs::path& file) {
    StaffGame game;
    ASSERT_TRUE(game.Start());
    TestHost& host = game.host;
    Engine::DesktopWindow& window = *game.window;
    Ed::InGameEditorUI* panel = game.panel;
    Ed::LogSystem* console = Ed::LogSystem::GetInstance();
    ASSERT_NE(console, nullptr);
    Engine::Debug::Log("info one");
    Engine::Debug::LogWarning("warning one");
    Engine::Debug::LogError("error one");
    Engine::Debug::Log("info two");
    host.Advance(1.1);

    game.ClickOn(panel->openButtonRefs.openButtonRectTransform->sceneObject());
    ASSERT_TRUE(panel->mainView->activeSelf());
    ASSERT_TRUE(console->panel->activeInHierarchy());  // a first opening shows the console tab
    host.RunFrames(3);
    // The game's own start-up lines come first: the list is scrolled to its end, as a drag would.
    auto& list = *console->consoleRefs.recyclableScroller->recyclingListView;
    Engine::RectTransform* content = list.scrollRect->content();
    const float view = list.scrollRect->viewportRect()->rect().height;
    const float height = static_cast<float>(console->GetDisplayedLogsIntCount()) * list.rowHeight;
    content->SetAnchoredPosition({0, std::max(0.0f, height - view)});
    host.RunFrames(2);
    ASSERT_TRUE(window.SaveScreenshot(file));
    Shot shot{VirtualDisplay::ReadPng(file)};
    ASSERT_EQ(shot.image.width, kWidth);
    ASSERT_EQ(shot.image.height, kHeight);
    Engine::UI::Canvas::ForceUpdateCanvases();

    // The editor's header with its close button, right above the console's bar.
    const Engine::Rect close = ScreenRectOf(panel->closeButton->sceneObject());
    EXPECT_TRUE(shot.Is(close.x + 4, close.center().y, {0.6f, 0.15f, 0.15f, 1}));
    const Engine::Rect bar =
        ScreenRectOf(console->templateRefs.infoLogs->sceneObject()->transform()->parent()->sceneObject());
    EXPECT_LT(bar.yMax(), close.y);
    EXPECT_TRUE(shot.Is(bar.x + 2, bar.center().y, Ed::ConsoleColors::Rgb(28, 29, 32)));
    // The counters' digits.
    for (auto* counter :
         {console->templateRefs.infoLogsCount.get(), console->templateRefs.warningLogsCount.get(),
          console->templateRefs.errorLogsCount.get()})
        EXPECT_TRUE(shot.AnyBright(ScreenRectOf(counter->sceneObject())));

    // The rows of the lines logged before: alternate shades, the icon of their type, their text.
    std::vector<std::pair<int32_t, Ed::CellScript*>> rows;
    for (size_t i = 0; i < list.Cells().size(); ++i)
        if (list.RowOf(i) >= 0)
            rows.emplace_back(list.RowOf(i), list.Cells()[i]->GetComponent<Ed::CellScript>());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    struct Expected {
        const char* text;
        Engine::Color tint;
    } expected[] = {{"info one", Ed::ConsoleColors::InfoTint},
                    {"warning one", Ed::ConsoleColors::WarningTint},
                    {"error one", Ed::ConsoleColors::ErrorTint},
                    {"info two", Ed::ConsoleColors::InfoTint}};
    size_t found = 0;
    for (const auto& [row, cell] : rows) {
        if (found == std::size(expected)) break;
        if (cell->descriptionLabel->text().find(expected[found].text) == std::string::npos) continue;
        SCOPED_TRACE(expected[found].text);
        const Engine::Rect r = ScreenRectOf(cell->sceneObject());
        EXPECT_GE(r.y, ScreenRectOf(list.sceneObject()).y - 1);  // in the list's view
        EXPECT_TRUE(shot.Is(r.xMax() - 4, r.center().y,
                            row % 2 == 0 ? Ed::ConsoleColors::RowShadeA : Ed::ConsoleColors::RowShadeB));
        const Engine::Rect icon = ScreenRectOf(cell->typeLabel->sceneObject());
        EXPECT_TRUE(shot.Is(icon.center().x, icon.center().y, expected[found].tint));
        EXPECT_TRUE(shot.AnyBright(ScreenRectOf(cell->descriptionLabel->sceneObject())));
        ++found;
    }
    EXPECT_EQ(found, std::size(expected));
    window.Close();
}

TEST(EditorConsoleWindow, TheEditorOpensOnTheConsoleWithTheLinesLoggedBefore) {
    if (const char* shot = std::getenv(kConsoleShotVariable)) {
        OpenTheConsole(shot);
        return;
    }
    const fs::path shot = fs::path(DUEL_BINARY_DIR) / "editor-console-window.png";
    const auto run = VirtualDisplay::RunForShot(
        "EditorConsoleWindow.TheEditorOpensOnTheConsoleWithTheLinesLoggedBefore", kConsoleShotVariable, shot);
    ASSERT_TRUE(run.ok) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace
