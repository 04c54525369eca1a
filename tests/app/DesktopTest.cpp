/*
 * Checks the parts of the desktop layer that need no window. Device calls are judged by the lines
 * they log, which a listener collects. Opening a window is tried with both display variables
 * removed, and SDL key codes are compared with the engine's through a small table.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/desktop/DesktopDevice.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/log/Debug.h"
#include "tests/support/engine/TestHost.h"

namespace {

// The listener points at this object, so the destructor unregisters it before the collected lines
// are destroyed.
struct LogLines {
    std::vector<std::string> lines;
    Engine::LogCallbacks::Listener listener{this, &LogLines::On};
    LogLines() { Engine::LogCallbacks::AddThreadedListener(listener); }
    ~LogLines() { Engine::LogCallbacks::RemoveThreadedListener(listener); }
    void On(const std::string& message, const std::string&, Engine::EngineLogType) {
        lines.push_back(message);
    }
};

TEST(DesktopDevice, VibrationAndLinksAreLoggedWithoutQueryValues) {
    TestHost host;
    // Created after the host, so lines logged while the host is built stay out of the exact
    // comparison below.
    LogLines log;
    Engine::DesktopDevice::Vibrate(500);
    const int64_t pattern[] = {0, 70, 50, 70};
    Engine::DesktopDevice::Vibrate(pattern);
    Engine::DesktopDevice::OpenURL("https://example.test/duel?token=abc.def.ghi&unlocked=true#top");
    // Parameter names stay and each value becomes "...": token=abc.def.ghi turns into token=...,
    // and #top goes with the last value.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Vibrate 500 ms", "Vibrate pattern 0, 70, 50, 70 ms",
                                        "Open URL: https://example.test/duel?token=...&unlocked=..."}));
    EXPECT_EQ(Engine::DesktopDevice::RedactQuery("https://example.test/page"), "https://example.test/page");
    // A parameter without "=" has no value to hide, so it stays.
    EXPECT_EQ(Engine::DesktopDevice::RedactQuery("duel://open?flag"), "duel://open?flag");
}

TEST(DesktopWindow, WithoutADisplayNothingOpens) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied because unsetenv may invalidate getenv's pointers; afterwards those only tell an
    // unset variable from an empty one.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    {
        TestHost host;
        EXPECT_FALSE(Engine::DesktopWindow::DisplayAvailable());
        Engine::DesktopWindow window(host);
        EXPECT_FALSE(window.Open());
        EXPECT_FALSE(window.isOpen());
        // SDL_WasInit(0) returns the mask of all running subsystems, so this also fails if an
        // earlier test left one running.
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL was not started";
        EXPECT_FALSE(window.SaveScreenshot(host.TempDir() / "none.png"));
    }
    if (display) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(DesktopWindow, SdlKeysMapToEngineKeys) {
    struct Case {
        int32_t sdl;
        Engine::KeyCode key;
    };
    for (const auto& c : std::vector<Case>{{SDLK_a, Engine::KeyCode::A},
                                           {SDLK_s, Engine::KeyCode::S},
                                           {SDLK_7, Engine::KeyCode::Alpha7},
                                           {SDLK_F12, Engine::KeyCode::F12},
                                           {SDLK_RETURN, Engine::KeyCode::Return},
                                           {SDLK_LEFT, Engine::KeyCode::LeftArrow},
                                           {SDLK_CAPSLOCK, Engine::KeyCode::None}})
        EXPECT_EQ(Engine::DesktopWindow::KeyFromSdl(c.sdl), c.key) << c.sdl;
}

}  // namespace
