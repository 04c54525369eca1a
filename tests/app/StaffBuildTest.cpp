// The staff switch of the build: configured with -DDUEL_STAFF_BUILD=ON, the staff check answers
// yes and every staff tool comes up in the game as it is; in a normal build none of them exists.
// This file is compiled with the build's switch, so each build checks its own side (CI runs the
// suite in both).
#include <gtest/gtest.h>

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
#include "tests/app/ExecutableRun.h"
#include "tests/support/engine/TestHost.h"

namespace {

// Defined to 1 on this file by a staff build's configuration.
#ifndef DUEL_STAFF_BUILD
#define DUEL_STAFF_BUILD 0
#endif
constexpr bool kStaffBuild = DUEL_STAFF_BUILD == 1;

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
    EXPECT_EQ(Pelnor::Tools::Runtime::OnlineLogger::Instance() != nullptr, kStaffBuild);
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

}  // namespace
