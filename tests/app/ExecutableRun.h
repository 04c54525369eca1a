// Runs the built `duel` executable from a test, with user folders of the test's own.
//
//   TempDir dir;
//   const Outcome run = Shell(dir.Duel() + " --headless --frames 3", dir.path);
//   EXPECT_EQ(run.status, 0) << run.output;
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs `command` with its output captured in `dir`; the exit status, -1 when it did not exit.
inline Outcome Shell(const std::string& command, const std::filesystem::path& dir) {
    const std::filesystem::path log = dir / "output.txt";
    const int raw = std::system((command + " >" + log.string() + " 2>&1").c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// A folder of the test's own, which also serves as the run's user folders: the executable writes
// its store under <folder>/data and reads its secrets under <folder>/config, never the user's.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("duel-smoke-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The command that runs `program` (the built executable unless named) with these user folders.
    std::string Duel(const std::filesystem::path& program = DUEL_BINARY_DIR "/duel") const {
        return "XDG_DATA_HOME=" + (path / "data").string() +
               " XDG_CONFIG_HOME=" + (path / "config").string() + " " + program.string();
    }
};
