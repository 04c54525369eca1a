// The real executable in a window, traced: a program it starts (a system library launches its
// message bus helper when the window opens) inherits its environment, which by then holds no
// secret, though the game was started with them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/app/ExecutableRun.h"

namespace {

TEST(DuelExecutable, NoProgramItStartsInheritsASecret) {
    // scripts/install-deps.sh installs both (the xvfb and strace packages).
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1 && command -v strace >/dev/null 2>&1"), 0)
        << "xvfb-run or strace is missing: bash scripts/install-deps.sh";
    TempDir dir;
    const std::string probe = "probe-" + std::to_string(::getpid());
    const std::filesystem::path trace = dir.path / "trace.txt";
    // Without a bus address the window's start launches the bus helper: a child every run has.
    // A sanitizer build's leak check cannot run under a tracer, so it is off for this one run.
    const Outcome run = Shell("cd " + dir.path.string() +
                                  " && env -u DBUS_SESSION_BUS_ADDRESS xvfb-run -a strace -f -v -s 65536 "
                                  "-e trace=execve -o " +
                                  trace.string() +
                                  " env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
                                  " KERNIX_LOG_CONSOLE_SETTINGS_CHAT_SERVICE_TOKEN=" +
                                  probe + " KERNIX_PUB_SUB_SETTINGS_KEY_FILE_PASSWORD=" + probe + " " +
                                  dir.Duel() + " --frames 30",
                              dir.path);
    ASSERT_EQ(run.status, 0) << run.output;

    // "<pid>  execve(...)": the first process is env, which becomes the game; every other
    // process is one the game started.
    std::ifstream in(trace);
    std::string line, game;
    std::set<std::string> children;
    bool gameHadThem = false;
    while (std::getline(in, line)) {
        const std::string pid = line.substr(0, line.find(' '));
        if (line.find("execve(") == std::string::npos) continue;
        if (game.empty()) game = pid;
        if (pid == game) {
            gameHadThem = gameHadThem || line.find(probe) != std::string::npos;
            continue;
        }
        children.insert(pid);
        EXPECT_EQ(line.find("KERNIX_"), std::string::npos) << line.substr(0, 200);
        EXPECT_EQ(line.find(probe), std::string::npos) << line.substr(0, 200);
    }
    EXPECT_TRUE(gameHadThem) << "the game was started with the secrets";
    EXPECT_FALSE(children.empty()) << "the game started no program: nothing was shown";
}

}  // namespace
