// Touches: every new finger on the screen raises onFingerDown with its screen position in
// pixels (x from the left edge, y from the bottom), in the frame's Input phase, in the order
// the touches came; onFingerUp follows when it lifts. The desktop window feeds mouse presses and
// touches here; tests inject them. The events and fingers belong to the current host, so
// handlers left subscribed go with it. Main thread only.
//
//   Engine::Touch::onFingerDown() += Platform::Delegate<void(const Engine::Finger&)>(this,
//   &Game::FingerDown); Engine::Touch::InjectFingerDown({100, 300});   // delivered at the next frame's Input
//   phase
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "platform/core/Delegate.h"

namespace Engine {

struct Finger {
    int32_t index = 0;            // which finger (0 for the mouse)
    Vector2 screenPosition;       // where it is now
    Vector2 startScreenPosition;  // where it went down
    bool isActive = false;        // on the screen
};

class Touch {
public:
    using FingerEvent = Platform::Event<const Finger&>;
    static FingerEvent& onFingerDown();
    static FingerEvent& onFingerUp();

    // Queues a finger going down (or up) for the next Input phase. A finger that is already
    // down goes down again only after it lifted.
    static void InjectFingerDown(Vector2 screenPosition, int32_t finger = 0);
    static void InjectFingerUp(Vector2 screenPosition, int32_t finger = 0);
    static void InjectFingerMove(Vector2 screenPosition, int32_t finger = 0);

    // The fingers on the screen now, by index.
    static std::vector<Finger> activeFingers();
};

}  // namespace Engine
