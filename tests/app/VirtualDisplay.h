// Runs one test of the current test program again inside a virtual X display (xvfb-run), for
// the parts that need a real window. The child run sees `variable` set to `value` and does the
// windowed part; the parent checks what it wrote.
//
//   if (const char* out = std::getenv("MY_SHOT")) { WindowedPart(out); return; }
//   const auto run = VirtualDisplay::RunTest("Suite.Name", "MY_SHOT", shotPath);
//   ASSERT_TRUE(run.ok) << run.output;
#pragma once
#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Png.h"
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace VirtualDisplay {

struct Run {
    bool ok = false;
    std::string output;
};

inline Run RunTest(const std::string& testName, const std::string& variable, const std::string& value) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return {false, "xvfb-run is not installed (scripts/install-deps.sh installs it)"};
    namespace fs = std::filesystem;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path log = fs::path(DUEL_BINARY_DIR) / (testName + ".txt");
    // The display libraries keep memory until exit, which a sanitizer build would call leaks.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x1024x24' env "
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
        variable + "='" + value + "' " + self.string() + " --gtest_filter=" + testName + " >" + log.string() +
        " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    Run run;
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    run.ok = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    return run;
}

// Runs the test again in the display to write its screenshot at `shot` (an older one is removed
// first); not ok, with the run's output, when the run fails or writes no file.
inline Run RunForShot(const std::string& testName, const std::string& variable,
                      const std::filesystem::path& shot) {
    std::filesystem::remove(shot);
    Run run = RunTest(testName, variable, shot.string());
    if (run.ok && !std::filesystem::exists(shot)) {
        run.ok = false;
        run.output += "\nno screenshot at " + shot.string();
    }
    return run;
}

// A left click at a point of the window (pixels from its top-left corner), as SDL delivers it;
// each of the press and the release is read in a frame of its own.
inline void Click(Engine::Host& host, int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        host.RunFrames(1);
    }
}

// A click at the centre of a UI object, in a window `windowHeight` pixels tall.
inline void ClickOn(Engine::Host& host, const Engine::SceneObject* object, int windowHeight) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    const Engine::Vector2 c = object->rectTransform()->ScreenRect().center();
    Click(host, static_cast<int>(c.x), windowHeight - static_cast<int>(c.y));
}

// A PNG file's pixels; FormatException when it is not one.
inline Engine::Png::Image ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Engine::Png::Decode(bytes);
}

// The RGBA bytes of a pixel, from the image's top-left corner.
inline const uint8_t* PixelAt(const Engine::Png::Image& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                       4];
}
// Whether a pixel is within 4 of a colour on each channel.
inline bool Near(const uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
}

}  // namespace VirtualDisplay
