// The game in a real window of a virtual X display with the staff gate open: a click on the
// editor's (invisible) open button shows the panel; the screenshot shows the panel's rows and
// the frame-rate counter. The test runs itself again under xvfb-run for the windowed part.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backend/device/PelnorerChecker.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/assets/Png.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/ui/Canvas.h"
#include "game/duel/GameStages.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

namespace {

namespace fs = std::filesystem;
namespace Ed = Pelnor::InGame::Editor;

constexpr const char* kShotVariable = "DUEL_EDITOR_WINDOW_SHOT";
constexpr int kWidth = 540, kHeight = 960;

// A left click at the centre of an object, pushed as SDL window events.
void ClickOn(Engine::Host& host, const Engine::SceneObject* object) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    const Engine::Vector2 c = object->rectTransform()->ScreenRect().center();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(c.x);
        e.button.y = kHeight - static_cast<int>(c.y);
        SDL_PushEvent(&e);
        host.RunFrames(1);
    }
}

struct Shot {
    Engine::Png::Image image;
    const uint8_t* At(int x, int yFromBottom) const {
        const int y = kHeight - 1 - yFromBottom;
        return &image.rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    }
    bool Is(int x, int yFromBottom, Engine::Color c) const {
        const uint8_t* p = At(x, yFromBottom);
        auto near = [](uint8_t v, float f) { return std::abs(v - static_cast<int>(f * 255 + 0.5f)) <= 3; };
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
};

// The windowed part: runs only inside the virtual display.
void OpenThePanel(const fs::path& file) {
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    PelnorerChecker::SetAnswerForTests(true);
    GameStages::Register();
    Engine::DesktopWindow window(host, {.width = kWidth, .height = kHeight, .title = "Duel", .audio = false});
    ASSERT_TRUE(window.Open());
    host.Boot(0);
    host.RunFrames(10);
    Ed::InGameEditorUI* panel = Ed::InGameEditor::Instance()->EditorCanvas();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->mainView->activeSelf());

    ClickOn(host, panel->openButtonRefs.openButtonRectTransform->sceneObject());
    ASSERT_TRUE(panel->mainView->activeSelf());
    if (!panel->editor->activeSelf()) ClickOn(host, panel->parametersButton->sceneObject());
    ASSERT_TRUE(panel->editor->activeSelf());
    host.RunFrames(2);
    Ed::CellGroup& roundsGroup = *panel->tree.GetGroup("RoundsSettings");
    ClickOn(host, roundsGroup.cell->refs.cellContent->sceneObject());
    host.RunFrames(2);
    ClickOn(host, roundsGroup.groupInstances.at(0).second->cell->refs.cellContent->sceneObject());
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

}  // namespace
