// The real executable started in the background by a test that runs inside a virtual X display,
// with user folders of its own under `folder` (where its output goes too): waited for until it
// runs its frames, its window found with xdotool, and its end waited for.
//
//   GameInDisplay game(folder, "--frames 300");
//   const unsigned long window = game.WaitUntilRunning();   // 0: it did not come up
//   ... act on the window ...
//   const int status = game.Finish();                       // the exit status, -1 otherwise
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

class GameInDisplay {
public:
    // The last service of the start-up chain has answered: the game runs its frames.
    static constexpr const char* kRunning =
        "[ServicesManager] Service Pelnor.IDFA.IdfaManager Init with success.";

    GameInDisplay(const std::filesystem::path& folder, const std::string& arguments = "")
        : output(folder / "output.txt") {
        const std::string command = "XDG_DATA_HOME=" + (folder / "data").string() +
                                    " XDG_CONFIG_HOME=" + (folder / "config").string() +
                                    " exec " DUEL_BINARY_DIR "/duel " + arguments + " >" + output.string() +
                                    " 2>&1";
        pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~GameInDisplay() { Finish(std::chrono::seconds(0)); }
    GameInDisplay(const GameInDisplay&) = delete;
    GameInDisplay& operator=(const GameInDisplay&) = delete;

    // The game's window once the game runs its frames, 0 when it did not within a minute.
    unsigned long WaitUntilRunning() {
        using namespace std::chrono_literals;
        for (auto until = std::chrono::steady_clock::now() + 60s;
             Output().find(kRunning) == std::string::npos; std::this_thread::sleep_for(50ms))
            if (pid <= 0 || std::chrono::steady_clock::now() > until || Exited()) return 0;
        std::string found;
        if (FILE* search = ::popen("xdotool search --sync --limit 1 --name '^Duel$' 2>/dev/null", "r")) {
            for (char buffer[64]; std::fgets(buffer, sizeof buffer, search);) found += buffer;
            ::pclose(search);
        }
        return std::strtoul(found.c_str(), nullptr, 10);
    }

    // Waits up to `patience` for the end, then kills the game; its exit status, -1 when it did
    // not exit by itself.
    int Finish(std::chrono::milliseconds patience = std::chrono::seconds(30)) {
        if (pid > 0) {
            for (auto until = std::chrono::steady_clock::now() + patience;
                 !Exited() && std::chrono::steady_clock::now() < until;)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!Exited()) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                status = -1;
            }
            pid = 0;
        }
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() const {
        std::ifstream in(output);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    bool Exited() {
        if (reaped) return true;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
        return reaped;
    }

    std::filesystem::path output;
    pid_t pid = -1;
    int status = 0;
    bool reaped = false;
};
