// The log console open over the game in a real window of a virtual X display: a few lines of
// each type are logged, the console drains them and the screenshot shows its rows, icons and
// counters. The test runs itself again in a virtual display for the windowed part.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/device/PelnorerChecker.h"
#include "devtools/console/DropdownHandler.h"
#include "devtools/console/LogConsoleBuilder.h"
#include "devtools/console/RecyclableScroller.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/duel/GameStages.h"
#include "platform/device/Device.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

namespace {

namespace fs = std::filesystem;
using namespace Pelnor::InGame::Editor;

constexpr const char* kShotVariable = "DUEL_CONSOLE_WINDOW_SHOT";

void ShowTheConsole(const fs::path& shot) {
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    GameStages::Register();
    Engine::DesktopWindow window(host, {.width = 540, .height = 960, .title = "Duel", .audio = false});
    ASSERT_TRUE(window.Open());
    host.Boot(0);
    host.RunFrames(10);
    Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker::SetAnswerForTests(true);
    LogSystem* console = LogConsoleBuilder::Build();
    ASSERT_NE(console, nullptr);
    host.RunFrames(1);
    Engine::Debug::Log("info one");
    Engine::Debug::LogWarning("warning one");
    Engine::Debug::LogError("error one");
    Engine::Debug::Log("info two");
    Engine::Debug::LogWarning("warning two");
    Engine::Debug::LogError("error two");
    host.Advance(1.1);
    console->Show();
    host.RunFrames(3);
    ASSERT_TRUE(window.SaveScreenshot(shot));

    // Copy goes to the desktop's clipboard while the window is open.
    auto* cell = console->consoleRefs.recyclableScroller->recyclingListView->Cells()[0].get();
    console->ShowLogDetails(cell->GetComponent<LogTemplate>());
    console->CopyToClipboard();
    host.RunFrames(2);
    ASSERT_TRUE(window.SaveScreenshot(shot.string() + ".detail.png"));
    console->BackToConsole();
    console->ShareLogsPopupRequest();
    host.RunFrames(3);
    ASSERT_TRUE(window.SaveScreenshot(shot.string() + ".share.png"));
    DropdownHandler::GetInstance()->dropdown->SetValue(1);  // "#share-logs"
    console->ShareLogsWithText();  // no chat service address is set: the failure panel
    host.Advance(2.1);             // the "copied" notice goes
    for (int i = 0; i < 10 && !console->templateRefs.validationPopup->activeSelf(); ++i) host.RunFrames(1);
    host.RunFrames(2);
    ASSERT_TRUE(window.SaveScreenshot(shot.string() + ".result.png"));
    char* text = SDL_GetClipboardText();
    const std::string copied = text ? text : "";
    SDL_free(text);
    std::ofstream(shot.string() + ".clipboard") << copied;
    window.Close();
}

TEST(ConsoleWindow, ConsoleOverTheGameShowsRowsAndCounters) {
    if (const char* shot = std::getenv(kShotVariable)) {
        ShowTheConsole(shot);
        return;
    }
    const fs::path shot = fs::path(DUEL_BINARY_DIR) / "console-window.png";
    const auto run = VirtualDisplay::RunForShot("ConsoleWindow.ConsoleOverTheGameShowsRowsAndCounters",
                                                kShotVariable, shot);
    ASSERT_TRUE(run.ok) << run.output;
    const auto image = VirtualDisplay::ReadPng(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // Points in the engine's terms: x from the left, y from the bottom.
    auto pixel = [&](int x, int y) { return VirtualDisplay::PixelAt(image, x, 959 - y); };
    auto near = VirtualDisplay::Near;
    auto anyBright = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (const uint8_t* p = pixel(x, y); p[0] > 180 && p[1] > 180 && p[2] > 180) return true;
        return false;
    };
    EXPECT_TRUE(near(pixel(5, 930), 28, 29, 32));          // the top bar
    EXPECT_TRUE(near(pixel(12, 892), 33, 34, 37));         // the selected info toggle
    EXPECT_TRUE(near(pixel(105 + 22, 920), 255, 199, 0));  // the warning toggle's icon
    EXPECT_TRUE(near(pixel(200 + 22, 920), 255, 1, 62));   // the error toggle's icon
    EXPECT_TRUE(anyBright(10 + 40, 890, 10 + 90, 950));    // the info counter's digits
    EXPECT_TRUE(anyBright(105 + 40, 890, 105 + 90, 950));  // the warning counter's digits
    EXPECT_TRUE(anyBright(200 + 40, 890, 200 + 90, 950));  // the error counter's digits
    EXPECT_TRUE(near(pixel(520, 803), 33, 34, 37));        // row 1 in shade A
    EXPECT_TRUE(near(pixel(520, 759), 20, 21, 23));        // row 2 in shade B
    EXPECT_TRUE(near(pixel(22, 803), 235, 235, 235));      // row 1: an info line
    EXPECT_TRUE(near(pixel(22, 759), 255, 199, 0));        // row 2: a warning
    EXPECT_TRUE(near(pixel(22, 715), 255, 1, 62));         // row 3: an error
    EXPECT_TRUE(anyBright(92, 785, 400, 821));             // row 1's text

    std::ifstream clip(shot.string() + ".clipboard");
    const std::string copied((std::istreambuf_iterator<char>(clip)), std::istreambuf_iterator<char>());
    EXPECT_NE(copied.find("info one"), std::string::npos) << copied;
}

}  // namespace
