// The real executable in a virtual X display loses its window from outside, once destroyed by
// another client and once through a tool that kills its connection to the server: each time the
// game quits as on a close (status 0, the round's end event, the warning), and what the quit
// stored reaches the next start. The test runs itself again inside the display for that part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/ExecutableRun.h"
#include "tests/app/GameInDisplay.h"
#include "tests/app/VirtualDisplay.h"
// Last: its macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "DUEL_WINDOW_LOST_FOLDER";

enum class Loss { Destroyed, ConnectionKilled };

// Inside the display: starts the game, waits until it runs, takes its window away, and checks how
// it ended. `folder` holds its user folders and its output.
void LoseTheWindow(const fs::path& folder, Loss loss) {
    GameInDisplay game(folder);
    const Window window = game.WaitUntilRunning();
    ASSERT_NE(window, 0u) << "the game did not come up\n" << game.Output();
    if (loss == Loss::Destroyed) {
        // Another client destroys it.
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
    } else {
        const std::string kill = "xdotool windowkill " + std::to_string(window);
        EXPECT_EQ(std::system(kill.c_str()), 0);
    }
    const int status = game.Finish();
    const std::string out = game.Output();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("The window was closed from outside: the game quits."), std::string::npos) << out;
    // The quit's own work: the round is reported as ended, and the store written.
    EXPECT_NE(out.find("Sending Event 'end game: 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("X Error"), std::string::npos) << out;
}

void Check(const std::string& testName, Loss loss) {
    if (const char* folder = std::getenv(kFolderVariable)) {
        LoseTheWindow(folder, loss);
        return;
    }
    ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0)
        << "xdotool is missing: bash scripts/install-deps.sh installs it";
    TempDir dir;
    const auto run = VirtualDisplay::RunTest(testName, kFolderVariable, dir.path.string());
    ASSERT_TRUE(run.ok) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    // The consent answer went into the store at the quit: the next start does not ask again.
    const Outcome next = Shell(dir.Duel() + " --headless --frames 30", dir.path);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output.find("idfa consent response"), std::string::npos) << next.output;
}

TEST(WindowLostFromOutside, ADestroyedWindowQuitsTheGameAsAClose) {
    Check("WindowLostFromOutside.ADestroyedWindowQuitsTheGameAsAClose", Loss::Destroyed);
}

TEST(WindowLostFromOutside, AKilledConnectionQuitsTheGameAsAClose) {
    Check("WindowLostFromOutside.AKilledConnectionQuitsTheGameAsAClose", Loss::ConnectionKilled);
}

}  // namespace
