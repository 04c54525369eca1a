// The current host's queue of input events and the state they leave (keys held, fingers down),
// shared by Input and Touch. Created on first use with an Input phase hook that delivers the
// queue; it belongs to the host and goes with it. Main thread only; not for callers outside
// engine/input.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace Engine {

class InputQueue : public Object {
public:
    enum class Kind { KeyDown, KeyUp, FingerDown, FingerUp, FingerMove };
    struct Entry {
        Kind kind;
        KeyCode key = KeyCode::None;
        int32_t finger = 0;
        Vector2 position;
    };

    // The current host's queue, made when `create` (else null when there is none yet).
    static InputQueue* Current(bool create);

    void Push(Entry entry) { pending.push_back(entry); }

    std::set<KeyCode> held, down, up;
    std::vector<Finger> fingers;
    Touch::FingerEvent fingerDown, fingerUp;

private:
    void Deliver();
    void DeliverFinger(const Entry& e);
    std::vector<Entry> pending;
};

}  // namespace Engine
