// The game in a real window of a virtual X display: mouse clicks, pushed as window events,
// lead from the intro through home to the fighter pick screen, and the screenshot shows it.
// The test runs itself again in a virtual display for the windowed part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/duel/GameStages.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/screens/UIController.h"
#include "game/selection/CharacterSelectorView.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kShotVariable = "DUEL_GAME_WINDOW_SHOT";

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

    VirtualDisplay::Click(host, 270, 480);  // anywhere on the intro
    host.Advance(0.8);
    ASSERT_TRUE(Active(ui.homeView));
    VirtualDisplay::Click(host, 270, 580);  // PLAY, 100 pixels below the centre
    host.Advance(0.8);
    ASSERT_FALSE(Active(ui.homeView));
    ASSERT_TRUE(ui.characterSelectorView->sceneObject()->activeInHierarchy());
    VirtualDisplay::Click(host, 100, 480);  // the first fighter, top left of the grid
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
    const fs::path shot = fs::path(DUEL_BINARY_DIR) / "game-window-pick-screen.png";
    const auto run =
        VirtualDisplay::RunForShot("GameWindow.ScriptedClicksReachThePickScreen", kShotVariable, shot);
    ASSERT_TRUE(run.ok) << run.output;

    const auto image = VirtualDisplay::ReadPng(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    auto pixel = [&](int x, int y) { return VirtualDisplay::PixelAt(image, x, y); };
    auto near = VirtualDisplay::Near;
    // The pick screen: its dark backdrop, the green turn label across the top, and player 1's
    // green frame around the first fighter's button.
    EXPECT_TRUE(near(pixel(5, 900), 31, 26, 36));
    EXPECT_TRUE(near(pixel(30, 70), 89, 217, 89));
    EXPECT_TRUE(near(pixel(27, 480), 89, 217, 89));
}

}  // namespace
