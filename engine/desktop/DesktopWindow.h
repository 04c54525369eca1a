// The game in a desktop window over SDL2: a resizable window that draws the frame once a frame
// (the world through the main camera, then the UI tree; see DesktopRenderer), turns mouse
// presses and touches into finger events and UI pointer events, keys into key presses, and plays
// the audio sources through SDL_mixer.
//
// The engine's screen is the game's design size (540x960 unless told otherwise), whatever the
// window's size: the frame is drawn at the design size and shown uniformly scaled, centred, with
// bars on the sides the window has to spare, and pointer positions are mapped back through the
// same transform, so a press lands on what is drawn under it. Presses on the bars are ignored.
//
// Nothing of SDL is touched before Open, so a headless run never needs a display. Events are
// read in the host's Input phase, drawing happens in its EndOfFrame phase, after layout.
// A close request quits the host, and so does a window lost from outside (destroyed by another
// client, or its X connection cut): the game ends as it does on a close, and nothing more is
// drawn.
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
#include "engine/desktop/DesktopRenderer.h"
#include "engine/desktop/X11WindowWatch.h"
#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace Engine {

class DesktopAudio;

class DesktopWindow {
public:
    struct Options {
        int32_t width = 540;  // the window's first size
        int32_t height = 960;
        int32_t designWidth = 540;  // the engine's screen
        int32_t designHeight = 960;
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
    // The window went without a close request (see above); the host has been asked to quit.
    bool lost() const { return windowLost; }

    // Writes the last drawn frame, at the design size, as a PNG; false (logged) when nothing was
    // drawn or writing fails.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    // Writes what the window shows (the scaled frame with its bars), at the window's pixel size.
    bool SaveWindowShot(const std::filesystem::path& file) const;
    // Where the frame is shown, in the window's pixels from its top-left corner.
    Rect pictureRect() const;
    int32_t framesDrawn() const { return drawn; }
    // The text lines of the last drawn frame, as the renderer drew them (empty before the first).
    const std::vector<DesktopRenderer::DrawnText>& drawnTexts() const;

private:
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void Draw();
    void SyncScreenSize();
    void Present() const;
    // Window coordinates to engine screen pixels; false for a point on the bars.
    bool ToScreen(float windowX, float windowY, Vector2& out) const;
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
    X11WindowWatch watch;
    bool windowLost = false;
};

}  // namespace Engine
