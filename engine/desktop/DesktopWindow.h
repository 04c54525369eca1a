// The game in a desktop window over SDL2: a portrait window (540x960 unless told otherwise,
// resizable, the engine's screen size following it) that draws what the UI tree says once a
// frame, turns mouse presses and touches into finger events and UI pointer events, keys into
// key presses, and plays the audio sources through SDL_mixer.
//
// Nothing of SDL is touched before Open, so a headless run never needs a display. Events are
// read in the host's Input phase, drawing happens in its EndOfFrame phase, after layout.
//
//   Engine::DesktopWindow window(host);
//   if (!window.Open()) { /* run headless */ }
//   host.RunRealtime();
//   window.SaveScreenshot("shot.png");
// Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Host.h"
#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace Engine {

class DesktopAudio;
class DesktopRenderer;

class DesktopWindow {
public:
    struct Options {
        int32_t width = 540;
        int32_t height = 960;
        std::string title = "Duel";
        bool audio = true;
    };

    // Whether a display can be reached: DISPLAY or WAYLAND_DISPLAY is set.
    static bool DisplayAvailable();
    // The key for an SDL key code, None for keys the engine does not name.
    static KeyCode KeyFromSdl(int32_t sdlKey);

    explicit DesktopWindow(Host& host);
    DesktopWindow(Host& host, Options options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window, the renderer, the font and (when asked) the audio device; false, with a
    // logged error and nothing left open, when there is no display or SDL fails.
    bool Open();
    void Close();
    bool isOpen() const { return window != nullptr; }

    // Writes the last drawn frame as a PNG; false (logged) when nothing was drawn or writing fails.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    int32_t framesDrawn() const { return drawn; }

private:
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Draw();
    void SyncScreenSize();
    Vector2 ToScreen(float windowX, float windowY) const;

    Host& host;
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;  // the last frame, kept for screenshots
    int32_t frameWidth = 0, frameHeight = 0;
    std::unique_ptr<DesktopRenderer> painter;
    std::unique_ptr<DesktopAudio> audio;
    std::map<int64_t, int32_t> touchFingers;  // SDL finger id -> finger index (the mouse is 0)
    int32_t inputHook = 0, drawHook = 0;
    int32_t drawn = 0;
    bool mouseDown = false;
};

}  // namespace Engine
