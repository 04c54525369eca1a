/*
 * Shows the game in an SDL window and feeds it the desktop's input. Open builds the window, the
 * renderer, the painter and the sound, then hooks two phases of the host's frame: PumpEvents hands
 * SDL's events to Handle, and Draw paints the game at its design size into a texture that Present
 * scales into the window. Pointer positions go the opposite way through the same pictureRect, so
 * what is clicked matches what is seen. Once the window is lost, drawing and screenshots stop.
 * Close takes everything down, dependants first, and also serves an Open that failed halfway.
 */
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/assets/Png.h"
#include "engine/core/Time.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/DesktopRenderer.h"
#include "engine/input/Touch.h"
#include "engine/log/Debug.h"
#include "engine/ui/EventSystem.h"
#include "platform/device/Device.h"

namespace Engine {

namespace {

// Keys for text editing, apart from KeyFromSdl's game keys: here the keypad's Enter stays distinct
// from Return. For other keys the result is false and `out` is left untouched, so it must not be
// read.
bool EditKeyFromSdl(int32_t sdlKey, UI::EditKey& out) {
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            out = UI::EditKey::Backspace;
            return true;
        case SDLK_DELETE:
            out = UI::EditKey::Delete;
            return true;
        case SDLK_RETURN:
            out = UI::EditKey::Return;
            return true;
        case SDLK_KP_ENTER:
            out = UI::EditKey::KeypadEnter;
            return true;
        case SDLK_ESCAPE:
            out = UI::EditKey::Escape;
            return true;
        case SDLK_TAB:
            out = UI::EditKey::Tab;
            return true;
        case SDLK_LEFT:
            out = UI::EditKey::LeftArrow;
            return true;
        case SDLK_RIGHT:
            out = UI::EditKey::RightArrow;
            return true;
        case SDLK_HOME:
            out = UI::EditKey::Home;
            return true;
        case SDLK_END:
            out = UI::EditKey::End;
            return true;
        default:
            return false;
    }
}

// A press, move or release of one pointer: a finger for the touch events and a pointer for the UI.
enum class Pointer { Down, Move, Up };
// Gives both consumers the same position and index, so a finger and its UI pointer can be matched.
// The mouse uses index 0 and real touches count from 1.
void Feed(Pointer what, Vector2 at, int32_t index) {
    auto& events = UI::EventSystem::EnsureCurrent();
    switch (what) {
        case Pointer::Down:
            Touch::InjectFingerDown(at, index);
            events.PointerDown(at, index);
            break;
        case Pointer::Move:
            Touch::InjectFingerMove(at, index);
            events.PointerMove(at, index);
            break;
        case Pointer::Up:
            Touch::InjectFingerUp(at, index);
            events.PointerUp(at, index);
            break;
    }
}

// Writes `image` as a PNG; false, logged, when it cannot.
bool WritePng(const Png::Image& image, const std::filesystem::path& file) {
    try {
        const auto bytes = Png::Encode(image);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file stream reports failure in its state and doesn't throw by default. This one test
        // covers a failed open and a failed write, and the throw leads them to the same log line
        // as an encoding error.
        if (!out) throw std::runtime_error("the file cannot be written");
    } catch (const std::exception& e) {
        Debug::LogError("Cannot save the screenshot '" + file.string() + "': " + e.what());
        return false;
    }
    return true;
}

constexpr Uint8 kBars = 0;  // the letterbox bars are black

}  // namespace

bool DesktopWindow::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

KeyCode DesktopWindow::KeyFromSdl(int32_t sdlKey) {
    // Letters, digits and the ASCII controls share their codes with the engine's keys.
    if ((sdlKey >= SDLK_a && sdlKey <= SDLK_z) || (sdlKey >= SDLK_0 && sdlKey <= SDLK_9))
        return static_cast<KeyCode>(sdlKey);
    // SDL's function keys have codes far from the engine's, so the distance from F1 is carried
    // over: F5 is F1 + 4 on both sides.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        // Both Enter keys become Return for the game.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            // Handle ignores None, so a key without a counterpart here does nothing in the game.
            return KeyCode::None;
    }
}

DesktopWindow::DesktopWindow(Host& h) : DesktopWindow(h, Options{}) {}
// Stores the settings; no window exists before Open.
DesktopWindow::DesktopWindow(Host& h, Options o) : host(h), options(std::move(o)) {}
DesktopWindow::~DesktopWindow() {
    // The hooks capture this object, so they must be removed before it goes.
    Close();
}

bool DesktopWindow::Open() {
    // A second call changes nothing; without this test it would make another window and add the
    // hooks twice.
    if (window) return true;
    if (!DisplayAvailable()) {
        Debug::LogError("No display (DISPLAY or WAYLAND_DISPLAY) to open a window on.");
        return false;
    }
    // Touches are read as touches; SDL must not also turn them into mouse presses.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction is off as well: Handle reads both kinds of event, and a mouse press that
    // also came as a finger would be fed twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Tries the graphics hardware first and falls back to SDL's software renderer. Both must be
    // able to draw into a texture, since Draw paints each frame into one.
    if (window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (window && !renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        // Logged before Close, whose own SDL calls could replace the error text.
        Debug::LogError(std::string("Cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    // Lets FillRect mix a half-transparent colour with what lies below; without blending it would
    // overwrite it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    windowLost = false;
    watch.Start(window);
    // Typed characters arrive as SDL_TEXTINPUT events, which SDL sends while text input is on.
    SDL_StartTextInput();
    // Copy and paste reach the desktop's own clipboard while the window is open.
    Platform::Device::Clipboard::SetBackend(
        [] {
            // SDL hands over a buffer that the caller must release with SDL_free, so the text is
            // copied first.
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // Must come before the painter, whose constructor checks once whether SDL_ttf runs. A failure
    // costs the texts but not the window.
    if (TTF_Init() != 0)
        Debug::LogWarning(std::string("No font rendering, texts are not drawn: ") + TTF_GetError());
    painter = std::make_unique<DesktopRenderer>(renderer);
    if (options.audio) {
        DesktopAudio::QuietSystemLibrary();
        // Started apart from the video, so a machine without sound still gets its window.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio = std::make_unique<DesktopAudio>();
            // The object is kept only with an open device, so a non-null `audio` means there is
            // sound.
            if (!audio->Open()) audio.reset();
        } else {
            Debug::LogWarning(std::string("No audio, sound is off: ") + SDL_GetError());
        }
    }
    SyncScreenSize();
    // Added last, when all that PumpEvents and Draw use is in place; the failures above return
    // without any hook.
    inputHook = host.AddPhaseHook(FramePhase::Input, [this] { PumpEvents(); });
    drawHook = host.AddPhaseHook(FramePhase::EndOfFrame, [this] { Draw(); });
    return true;
}

void DesktopWindow::Close() {
    // The hooks go first so that no frame reaches what is destroyed below. Each member is tested
    // and then cleared, so Close may run twice or after an Open that failed.
    if (inputHook) host.RemovePhaseHook(inputHook);
    if (drawHook) host.RemovePhaseHook(drawHook);
    inputHook = drawHook = 0;
    audio.reset();
    // The painter's textures and the frame belong to the renderer, and the renderer to the window,
    // which sets the order from here on.
    painter.reset();
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Remembered because `window` is cleared before SDL is shut down; a later Close finds no
    // window and leaves SDL and the clipboard alone.
    const bool wasOpen = window != nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    watch.Settle();
    if (wasOpen) {
        // The clipboard functions set by Open call SDL, so they are removed before SDL_Quit.
        Platform::Device::Clipboard::SetBackend({}, {});
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
    watch.Stop();
}

// The game is laid out for its design size, not for the window.
void DesktopWindow::SyncScreenSize() {
    // At least one pixel each way, so the scaling never divides by a zero size. The size is set
    // again only when it differs.
    const int32_t w = std::max(1, options.designWidth), h = std::max(1, options.designHeight);
    if (w != Screen::width() || h != Screen::height()) Screen::SetSize(w, h);
}

// The largest rectangle of the design's shape that fits the output, centred, in output pixels from
// the top-left. A 400 x 800 design in a 1000 x 600 output gets the scale min(2.5, 0.75) = 0.75, so
// it is 300 x 600 and starts at x = 350. Empty without a renderer or with a zero size.
Rect DesktopWindow::pictureRect() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    const float dw = static_cast<float>(Screen::width()), dh = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return {};
    const float scale = std::min(static_cast<float>(w) / dw, static_cast<float>(h) / dh);
    const float pw = dw * scale, ph = dh * scale;
    return {std::floor((static_cast<float>(w) - pw) / 2), std::floor((static_cast<float>(h) - ph) / 2), pw,
            ph};
}

// Window coordinates (from the top-left, in window units) to engine screen pixels (from the
// bottom-left), through the picture's scale and place.
bool DesktopWindow::ToScreen(float windowX, float windowY, Vector2& out) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // A high-density display has more pixels than window units.
    const float px = windowX * static_cast<float>(ow) / static_cast<float>(ww > 0 ? ww : 1);
    const float py = windowY * static_cast<float>(oh) / static_cast<float>(wh > 0 ? wh : 1);
    const Rect picture = pictureRect();
    // Without a picture `out` is not written; for a point beside the picture it is written, and
    // the result is false.
    if (picture.width <= 0 || picture.height <= 0) return false;
    // Rounding down matters left of and above the picture: -0.5 becomes -1 and counts as outside,
    // where a plain cast would give 0, inside.
    const float x = std::floor((px - picture.x) * static_cast<float>(Screen::width()) / picture.width);
    const float y = std::floor((py - picture.y) * static_cast<float>(Screen::height()) / picture.height);
    // Rows 0 to height - 1 are counted from the other end: with 800 rows, row 0 from the top
    // becomes 799 and row 799 becomes 0.
    out = {x, static_cast<float>(Screen::height()) - 1 - y};
    return x >= 0 && y >= 0 && x < static_cast<float>(Screen::width()) &&
           y < static_cast<float>(Screen::height());
}

// For events that matter off the picture too: a drag or release there keeps its real position,
// which may be negative or beyond the screen.
Vector2 DesktopWindow::ToScreen(float windowX, float windowY) const {
    Vector2 at;
    ToScreen(windowX, windowY, at);
    return at;
}

void DesktopWindow::PumpEvents() {
    if (!window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Tested after the queue is empty, so events handled in this frame count. The flag makes the
    // warning and the quit happen once, though this runs each frame.
    if (watch.Lost() && !windowLost) {
        windowLost = true;
        Debug::LogWarning("The window was closed from outside: the game quits.");
        host.Quit();
    }
}

void DesktopWindow::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            host.Quit();
            break;
        case SDL_SYSWMEVENT:
            watch.Handle(e);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                SyncScreenSize();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                host.SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                host.SetFocus(false);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // Mouse events that SDL derives from touches are dropped, as the finger events below
            // already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vector2 at;
            if (!ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), at)) break;
            // Set only for a press on the picture, so the moves and the release of a press on the
            // bars are ignored.
            mouseDown = true;
            Feed(Pointer::Down, at, 0);
            break;
        }
        case SDL_MOUSEMOTION:
            // Movement without a held button is not passed on: the mouse acts as a finger, which
            // has no hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            Feed(Pointer::Move, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                break;
            mouseDown = false;
            // Sent wherever the pointer is by now, or a press released over the bars would stay
            // down for the game.
            Feed(Pointer::Up, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            // The pointer's place is asked for here, while the event supplies the distance. With a
            // flipped direction SDL reports both axes negated, and the factor turns them back.
            SDL_GetMouseState(&mx, &my);
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            UI::EventSystem::EnsureCurrent().Scroll(
                ToScreen(static_cast<float>(mx), static_cast<float>(my)),
                {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            // SDL gives finger positions as fractions of the window, and ToScreen expects window
            // units: 0.5 in a window 800 wide is 400.
            SDL_GetWindowSize(window, &ww, &wh);
            Vector2 at;
            const bool onPicture =
                ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), at);
            auto it = touchFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (!onPicture) break;
                // One more than the highest index in use, so two fingers never share one: with 1
                // and 2 down and 1 lifted, the next finger gets 3. Starting from 1 leaves 0 to the
                // mouse.
                int32_t index = 1;
                for (const auto& [id, used] : touchFingers)
                    if (used >= index) index = used + 1;
                touchFingers[e.tfinger.fingerId] = index;
                Feed(Pointer::Down, at, index);
            } else if (it != touchFingers.end()) {
                // A finger that first touched the bars has no entry and is ignored until it is
                // lifted. The entry is erased after the release is fed, because its index is still
                // needed for that.
                Feed(e.type == SDL_FINGERMOTION ? Pointer::Move : Pointer::Up, at, it->second);
                if (e.type == SDL_FINGERUP) touchFingers.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN: {
            // A held key is one press for the game, but its repeats still reach the editing below,
            // so holding Backspace goes on deleting.
            if (!e.key.repeat)
                if (KeyCode key = KeyFromSdl(e.key.keysym.sym); key != KeyCode::None)
                    Input::InjectKeyDown(key);
            UI::EditKey edit;
            if (EditKeyFromSdl(e.key.keysym.sym, edit)) UI::EventSystem::EnsureCurrent().KeyDown(edit);
            break;
        }
        // Characters come from here and not from the key events, so the keyboard layout and
        // composed letters are already applied.
        case SDL_TEXTINPUT:
            UI::EventSystem::EnsureCurrent().TextInput(e.text.text);
            break;
        case SDL_KEYUP:
            if (KeyCode key = KeyFromSdl(e.key.keysym.sym); key != KeyCode::None) Input::InjectKeyUp(key);
            break;
        default:
            break;
    }
}

void DesktopWindow::Draw() {
    // The hook goes on running after the window is lost, when there is nothing left to draw on.
    if (!renderer || windowLost) return;
    SyncScreenSize();
    const int32_t w = Screen::width(), h = Screen::height();
    // Rebuilt when the design size changes, not when the window does. After a failure `frame` is
    // null, so the next frame tries again.
    if (!frame || frameWidth != w || frameHeight != h) {
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        frameWidth = w;
        frameHeight = h;
        if (!frame) {
            Debug::LogError(std::string("Cannot make the frame buffer: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    }
    // The painter draws onto whatever target is set, so the frame is chosen first; the target must
    // then be the window again, or Present would copy the frame onto itself.
    SDL_SetRenderTarget(renderer, frame);
    painter->Draw(w, h);
    SDL_SetRenderTarget(renderer, nullptr);
    Present();
    SDL_RenderPresent(renderer);
    // The screenshots refuse to run while this is 0, when the frame holds no picture yet.
    ++drawn;
}

// The frame, scaled into the window between its bars.
void DesktopWindow::Present() const {
    // Clears the whole window, which also paints the bars; SDL doesn't promise that the last
    // picture survives a present.
    SDL_SetRenderDrawColor(renderer, kBars, kBars, kBars, 255);
    SDL_RenderClear(renderer);
    const Rect r = pictureRect();
    const SDL_FRect dst{r.x, r.y, r.width, r.height};
    SDL_RenderCopyF(renderer, frame, nullptr, &dst);
}

const std::vector<DesktopRenderer::DrawnText>& DesktopWindow::drawnTexts() const {
    // The result is a reference, so the empty list for a closed window must outlive the call.
    static const std::vector<DesktopRenderer::DrawnText> none;
    return painter ? painter->drawnTexts() : none;
}

// Saves the frame at the design size, without bars and whatever the window's size.
bool DesktopWindow::SaveScreenshot(const std::filesystem::path& file) const {
    if (windowLost) {
        Debug::LogError("The window is gone: nothing to save as '" + file.string() + "'.");
        return false;
    }
    if (!frame || drawn == 0) {
        Debug::LogError("No frame has been drawn to save as '" + file.string() + "'.");
        return false;
    }
    Png::Image image;
    image.width = frameWidth;
    image.height = frameHeight;
    image.rgba.resize(static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight) * 4);
    // SDL reads from the current target, so the frame is selected for the reading. The window is
    // restored before the result is tested, so a failure doesn't leave later drawing aimed at the
    // frame.
    SDL_SetRenderTarget(renderer, frame);
    const int read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), frameWidth * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    if (read != 0) {
        Debug::LogError(std::string("Cannot read the frame: ") + SDL_GetError());
        return false;
    }
    return WritePng(image, file);
}

// Saves the window as the player sees it, bars included, in output pixels; on a high-density
// display that is more than its size in window units.
bool DesktopWindow::SaveWindowShot(const std::filesystem::path& file) const {
    if (windowLost) {
        Debug::LogError("The window is gone: nothing to save as '" + file.string() + "'.");
        return false;
    }
    if (!frame || drawn == 0) {
        Debug::LogError("No frame has been drawn to save as '" + file.string() + "'.");
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Png::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The window's own buffer is read back as it is drawn, before it is shown.
    SDL_SetRenderTarget(renderer, nullptr);
    // Drawn afresh, since the buffer's contents are not defined after the last present.
    Present();
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        Debug::LogError(std::string("Cannot read the window: ") + SDL_GetError());
        return false;
    }
    // Shows what was just redrawn, so the window keeps the same picture.
    SDL_RenderPresent(renderer);
    return WritePng(image, file);
}

}  // namespace Engine
