// The game in a real window of a virtual X display: mouse clicks, pushed as window events,
// lead from the intro through home to the fighter pick screen, and the screenshot shows it.
// The test runs itself again under xvfb-run for the windowed part.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Png.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/duel/GameStages.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/screens/UIController.h"
#include "game/selection/CharacterSelectorView.h"
#include "tests/support/TestHost.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShotVariable = "DUEL_GAME_WINDOW_SHOT";

// A left click at a point of the window (pixels from its top-left corner), as SDL delivers it.
void Click(Engine::Host& host, int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        host.RunFrames(1);
    }
}

bool Active(Engine::Ref<Engine::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

// The windowed part: runs only inside the virtual display, where it writes its screenshot.
void PlayToThePickScreen(const fs::path& shot) {
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    GameStages::Register();
    Engine::DesktopWindow window(host, {.width = 540, .height = 960, .title = "Duel", .audio = false});
    ASSERT_TRUE(window.Open());
    host.Boot(0);
    host.RunFrames(10);
    UIController& ui = *UIController::Instance;
    ASSERT_TRUE(Active(ui.introView));

    Click(host, 270, 480);  // anywhere on the intro
    host.Advance(0.8);
    ASSERT_TRUE(Active(ui.homeView));
    Click(host, 270, 580);  // PLAY, 100 pixels below the centre
    host.Advance(0.8);
    ASSERT_FALSE(Active(ui.homeView));
    ASSERT_TRUE(ui.characterSelectorView->sceneObject()->activeInHierarchy());
    Click(host, 100, 480);  // the first fighter, top left of the grid
    host.RunFrames(5);
    ASSERT_NE(ui.characterSelectorView->Samurai1Selected(), nullptr);
    EXPECT_EQ(ui.characterSelectorView->Samurai1Selected()->Name(), "Kenji");
    ASSERT_TRUE(window.SaveScreenshot(shot));
    window.Close();
}

TEST(GameWindow, ScriptedClicksReachThePickScreen) {
    if (const char* shot = std::getenv(kShotVariable)) {
        PlayToThePickScreen(shot);
        return;
    }
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing: install the xvfb package (bash scripts/install-deps.sh)";
    const fs::path shot = fs::path(DUEL_BINARY_DIR) / "game-window-pick-screen.png";
    fs::remove(shot);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path log = fs::path(DUEL_BINARY_DIR) / "game-window-test.txt";
    const std::string command =
        "xvfb-run -a env " + std::string(kShotVariable) + "=" + shot.string() + " " + self.string() +
        " --gtest_filter=GameWindow.ScriptedClicksReachThePickScreen >" + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream logIn(log);
    const std::string output((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    ASSERT_TRUE(fs::exists(shot)) << output;

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = Engine::Png::Decode(bytes);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    auto pixel = [&](int x, int y) {
        return &image.rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
    };
    auto near = [](const uint8_t* p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
    };
    // The pick screen: its dark backdrop, the green turn label across the top, and player 1's
    // green frame around the first fighter's button.
    EXPECT_TRUE(near(pixel(5, 900), 31, 26, 36));
    EXPECT_TRUE(near(pixel(30, 70), 89, 217, 89));
    EXPECT_TRUE(near(pixel(27, 480), 89, 217, 89));
}

}  // namespace
