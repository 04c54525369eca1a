// The staff switch of the build: configured with -DDUEL_STAFF_BUILD=ON, the staff check answers
// yes and every staff tool comes up in the game as it is; in a normal build none of them exists.
// Each build checks its own side of the switch (CI runs the suite in both).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analytics/hub/AnalyticsLinks.h"
#include "backend/device/PelnorerChecker.h"
#include "devtools/console/LogSystem.h"
#include "devtools/editor/FPSCounter.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorUI.h"
#include "devtools/onlinelog/OnlineLogger.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/duel/GameStages.h"
#include "generated/StaffBuild.h"
#include "tests/app/ExecutableRun.h"
#include "tests/app/GameInDisplay.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

namespace {

constexpr bool kStaffBuild = DUEL_STAFF_BUILD_ON == 1;

namespace fs = std::filesystem;
namespace Ed = Pelnor::InGame::Editor;
using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

TEST(StaffBuild, TheCheckAnswersAsTheBuildForEveryAccount) {
    TestHost host;
    for (const char* account : {"", "G:1234567", "a_1234567890123456789", "someone@example.com"})
        EXPECT_EQ(PelnorerChecker::IsPelnorer(account), kStaffBuild) << account;
}

// The game as started, without any test answer: what the staff check guards is there exactly in
// a staff build.
TEST(StaffBuild, EveryStaffToolFollowsTheBuild) {
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    GameStages::Register();
    host.Boot(0);
    host.RunFrames(10);

    const auto panels = Engine::FindObjectsOfType<Ed::InGameEditorUI>(true);
    const auto counters = Engine::FindObjectsOfType<Ed::Utility::FPSCounter>(true);
    const auto consoles = Engine::FindObjectsOfType<Ed::LogSystem>(true);
    EXPECT_EQ(Pelnor::Tools::Runtime::OnlineLogger::HasInstance(), kStaffBuild);
    EXPECT_EQ(Pelnor::Services::ExternalServices::Analytics::AnalyticsLinks::Current().IsPelnorer(""),
              kStaffBuild)
        << "the hub's \"is Pelnorer\" property";
    if (!kStaffBuild) {
        // Not even the templates: nothing of the staff tools is made.
        EXPECT_TRUE(panels.empty());
        EXPECT_TRUE(counters.empty());
        EXPECT_TRUE(consoles.empty());
        return;
    }
    Ed::InGameEditorUI* panel = Ed::InGameEditor::Instance()->EditorCanvas();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(panel->mainView->activeSelf()) << "hidden until the open button is tapped";
    ASSERT_NE(panel->parametersButton.get(), nullptr);
    ASSERT_NE(panel->logsButton.get(), nullptr);
    // The open button: at the top centre, transparent, and it still takes taps.
    Engine::RectTransform* open = panel->openButtonRefs.openButtonRectTransform.get();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->sceneObject()->activeInHierarchy());
    EXPECT_EQ(open->anchorMin(), (Engine::Vector2{0.5f, 1}));
    EXPECT_EQ(open->sizeDelta(), (Engine::Vector2{600, 162}));
    EXPECT_EQ(panel->openButtonRefs.openButtonCanvasGroup->alpha(), 0.0f);
    EXPECT_TRUE(panel->openButton->interactable());
    EXPECT_TRUE(panel->fpsCounterRef.fpsCounter->activeInHierarchy());
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_EQ(Ed::LogSystem::GetInstance(), consoles[0]);
    EXPECT_TRUE(consoles[0]->isActiveAndEnabled());
}

// The executable itself: the online logger starts its session and the remote settings ask for the
// development file only in a staff build.
TEST(StaffBuild, TheExecutableRunsTheStaffToolsOnlyInAStaffBuild) {
    TempDir dir;
    const Outcome run = Shell(dir.Duel() + " --headless --frames 60", dir.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Create Logger") != std::string::npos, kStaffBuild) << run.output;
    EXPECT_NE(run.output.find(kStaffBuild ? "remote env: dev" : "remote env: prod"), std::string::npos)
        << run.output;

    Engine::Prefs::Open(dir.path / "data" / "duel" / "prefs.db");
    bool loggerKeys = false;
    for (const std::string& key : Engine::Prefs::Keys())
        if (key.find(Pelnor::Tools::Runtime::OnlineLogger::loggerPrefix) != std::string::npos)
            loggerKeys = true;
    Engine::Prefs::Close();
    EXPECT_EQ(loggerKeys, kStaffBuild) << "the logger's session list in the store";
}

// The game as `make run` starts it, in a window: a click at the top centre, where the invisible
// open button sits, shows the panel (on its console tab) beside the frame-rate counter, only in a
// staff build; in a normal one the click is the game's.
constexpr const char* kTapFolderVariable = "DUEL_STAFF_TAP_FOLDER";

TEST(StaffBuild, ATapAtTheTopCentreOpensThePanelOnlyInAStaffBuild) {
    if (const char* folder = std::getenv(kTapFolderVariable)) {
        GameInDisplay game(folder, "--frames 240 --screenshot " + (fs::path(folder) / "shot.png").string());
        const unsigned long window = game.WaitUntilRunning();
        ASSERT_NE(window, 0u) << "the game did not come up\n" << game.Output();
        const std::string click = "xdotool mousemove --window " + std::to_string(window) + " 270 40 click 1";
        EXPECT_EQ(std::system(click.c_str()), 0);
        EXPECT_EQ(game.Finish(), 0) << game.Output();
        return;
    }
    ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0)
        << "xdotool is missing: bash scripts/install-deps.sh installs it";
    TempDir dir;
    const auto run = VirtualDisplay::RunTest("StaffBuild.ATapAtTheTopCentreOpensThePanelOnlyInAStaffBuild",
                                             kTapFolderVariable, dir.path.string());
    ASSERT_TRUE(run.ok) << run.output;
    const auto shot = VirtualDisplay::ReadPng(dir.path / "shot.png");
    ASSERT_EQ(shot.width, 540);
    auto count = [&](int r, int g, int b, int yTop, int yBottom) {
        int n = 0;
        for (int y = yTop; y < yBottom; ++y)
            for (int x = 0; x < shot.width; ++x)
                n += VirtualDisplay::Near(VirtualDisplay::PixelAt(shot, x, y), r, g, b);
        return n;
    };
    // The panel's close button and the console's bar, and the counter's green digits above them.
    EXPECT_EQ(count(153, 38, 38, 0, 200) > 1000, kStaffBuild);
    EXPECT_EQ(count(28, 29, 32, 0, 300) > 1000, kStaffBuild);
    EXPECT_EQ(count(0, 255, 0, 0, 55) > 50, kStaffBuild);
}

}  // namespace
