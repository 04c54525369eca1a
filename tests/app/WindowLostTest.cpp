// The real executable in a virtual X display loses its window from outside, once destroyed by
// another client and once through a tool that kills its connection to the server: each time the
// game quits as on a close (status 0, the round's end event, the warning), and what the quit
// stored reaches the next start. The test runs itself again inside the display for that part.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/app/ExecutableRun.h"
#include "tests/app/VirtualDisplay.h"
// Last: its macros (None, Bool, Status) would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFolderVariable = "DUEL_WINDOW_LOST_FOLDER";
// The last service of the start-up chain has answered: the game runs its frames.
const std::string kRunning = "[ServicesManager] Service Pelnor.IDFA.IdfaManager Init with success.";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top-level window named `title` on the display, 0 when there is none.
Window FindWindow(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

enum class Loss { Destroyed, ConnectionKilled };

// Inside the display: starts the game, waits until it runs, takes its window away, and checks how
// it ended. `folder` holds its user folders and its output.
void LoseTheWindow(const fs::path& folder, Loss loss) {
    const fs::path output = folder / "output.txt";
    const std::string command = "XDG_DATA_HOME=" + (folder / "data").string() +
                                " XDG_CONFIG_HOME=" + (folder / "config").string() +
                                " exec " DUEL_BINARY_DIR "/duel >" + output.string() + " 2>&1";
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         std::chrono::steady_clock::now() < until &&
         (!window || ReadFile(output).find(kRunning) == std::string::npos);
         std::this_thread::sleep_for(50ms))
        window = FindWindow(display, "Duel");
    const bool running = window && ReadFile(output).find(kRunning) != std::string::npos;
    if (running) {
        if (loss == Loss::Destroyed) {
            XDestroyWindow(display, window);
            XSync(display, False);
        } else {
            const std::string kill = "xdotool windowkill " + std::to_string(window);
            EXPECT_EQ(std::system(kill.c_str()), 0);
        }
    }
    XCloseDisplay(display);
    int status = -1;
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        if (::waitpid(game, &status, WNOHANG) == game) break;
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(game, SIGKILL);
        ::waitpid(game, &status, 0);
    }
    const std::string out = ReadFile(output);
    ASSERT_TRUE(running) << "the game did not come up\n" << out;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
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
