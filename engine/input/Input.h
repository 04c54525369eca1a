// Keys of a connected keyboard, frame by frame: a key pressed is "down" for the one frame whose
// Input phase delivered it, held until released, and "up" for the frame of its release.
// Presses come from the desktop window or from tests (InjectKeyDown/InjectKeyUp) and are
// delivered at the next frame's Input phase, in the order they came. The state belongs to the
// current host. Main thread only.
//
//   Engine::Input::InjectKeyDown(Engine::KeyCode::A);
//   host.RunFrames(1);
//   Engine::Input::GetKeyDown(Engine::KeyCode::A);   // true in this frame only
#pragma once
#include <cstdint>
#include <string>

namespace Engine {

enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};
std::string ToString(KeyCode key);

class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static bool anyKey();

    // Queues a press or release for the next Input phase; a press of a held key is ignored.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
};

}  // namespace Engine
