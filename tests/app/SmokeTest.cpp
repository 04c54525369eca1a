// Runs the real executable: in a virtual X display for the window, and headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Png.h"
#include "engine/core/Types.h"
#include "tests/app/ExecutableRun.h"

namespace {

namespace fs = std::filesystem;

// xvfb-run comes with the xvfb package, which scripts/install-deps.sh installs.
void ExpectVirtualDisplay() {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing: install the xvfb package (bash scripts/install-deps.sh)";
}

bool Near(const uint8_t* pixel, Engine::Color c) {
    auto close = [](uint8_t v, float f) {
        return std::abs(static_cast<int>(v) - static_cast<int>(std::lround(f * 255))) <= 3;
    };
    return close(pixel[0], c.r) && close(pixel[1], c.g) && close(pixel[2], c.b);
}

TEST(DuelExecutable, WindowedRunOpensOnTheIntroScreen) {
    ASSERT_NO_FATAL_FAILURE(ExpectVirtualDisplay());
    TempDir dir;
    const fs::path shot = dir.path / "shot.png";
    const Outcome run = Shell("cd " + dir.path.string() + " && xvfb-run -a env " + dir.Duel() +
                                  " --frames 120 --screenshot shot.png",
                              dir.path);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::exists(shot)) << run.output;
    // Without a sound card the game says so once; the sound library's own complaints stay quiet.
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = Engine::Png::Decode(bytes);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    auto at = [&](int x, int y) {
        return &image.rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
    };
    // The intro: a dark evening backdrop (rows from the top) with the red sun behind the title.
    EXPECT_TRUE(Near(at(5, 5), Engine::Color{30 / 255.0f, 20 / 255.0f, 40 / 255.0f, 1}));
    EXPECT_TRUE(Near(at(270, 380), Engine::Color{200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}));
    // The title and the hint are drawn: light pixels in their rows.
    auto light = [&](int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 20; x < 520; ++x)
                if (at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 180) ++count;
        return count;
    };
    EXPECT_GT(light(200, 260), 500);
    EXPECT_GT(light(760, 800), 200);
}

TEST(DuelExecutable, HeadlessRunsItsFramesWithoutADisplay) {
    TempDir dir;
    Outcome run =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + dir.Duel() + " --frames 5 --deeplink 'duel://open?a=b'",
              dir.path);
    EXPECT_EQ(run.status, 0) << run.output;
    run = Shell(dir.Duel() + " --headless --frames 3", dir.path);
    EXPECT_EQ(run.status, 0) << run.output;
    // A screenshot cannot be taken without a window: reported, not silently skipped.
    run = Shell(dir.Duel() + " --headless --frames 1 --screenshot shot.png", dir.path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("needs a window"), std::string::npos) << run.output;
}

TEST(DuelExecutable, BadArgumentsAreRefused) {
    TempDir dir;
    for (const char* args : {"--frames", "--frames -3", "--frames ten", "--screenshot", "--what"}) {
        const Outcome run = Shell(dir.Duel() + " --headless " + args, dir.path);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    }
    // An empty count and one too large for any frame counter are refused like letters.
    const Outcome letters = Shell(dir.Duel() + " --headless --frames abc", dir.path);
    ASSERT_NE(letters.output.find("--frames needs a whole number"), std::string::npos) << letters.output;
    for (const char* count : {"''", "99999999999999999999", "12x", "' 5'"}) {
        const Outcome run = Shell(dir.Duel() + " --headless --frames " + count, dir.path);
        EXPECT_EQ(run.status, letters.status) << count << "\n" << run.output;
        EXPECT_EQ(run.output, letters.output) << count;
    }
}

TEST(DuelExecutable, WritesOnlyIntoItsOwnUserFolders) {
    TempDir dir;
    const Outcome run = Shell(dir.Duel() + " --headless --frames 3", dir.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir.path / "data" / "duel" / "prefs.db")) << "the store is under XDG_DATA_HOME";
}

// A copy of the executable far from the build and the source tree still finds the source tree's
// resources (recorded when the build was configured): an out-of-tree build runs with its pictures.
TEST(DuelExecutable, FindsTheResourcesFromAFolderOutsideTheTree) {
    TempDir dir;
    fs::create_directories(dir.path / "bin");
    fs::copy_file(DUEL_BINARY_DIR "/duel", dir.path / "bin" / "duel");
    const Outcome run = Shell(dir.Duel(dir.path / "bin" / "duel") + " --headless --frames 3", dir.path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("missing"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Cannot open"), std::string::npos) << run.output;
}

}  // namespace
