/*
 * Passes finger injections and event subscriptions to the current host's InputQueue, creating it
 * if needed; reading the active fingers creates nothing.
 */
#include "engine/input/Touch.h"

#include "engine/input/InputQueue.h"

namespace Engine {

Touch::FingerEvent& Touch::onFingerDown() {
    return InputQueue::Current(true)->fingerDown;
}
Touch::FingerEvent& Touch::onFingerUp() {
    return InputQueue::Current(true)->fingerUp;
}

void Touch::InjectFingerDown(Vector2 screenPosition, int32_t finger) {
    InputQueue::Current(true)->Push({InputQueue::Kind::FingerDown, KeyCode::None, finger, screenPosition});
}

void Touch::InjectFingerUp(Vector2 screenPosition, int32_t finger) {
    InputQueue::Current(true)->Push({InputQueue::Kind::FingerUp, KeyCode::None, finger, screenPosition});
}

// A move raises no event: on delivery it only updates the position of a finger already down, and
// is dropped for any other.
void Touch::InjectFingerMove(Vector2 screenPosition, int32_t finger) {
    InputQueue::Current(true)->Push({InputQueue::Kind::FingerMove, KeyCode::None, finger, screenPosition});
}

// Returns a copy, so later deliveries don't change what the caller holds.
std::vector<Finger> Touch::activeFingers() {
    const InputQueue* q = InputQueue::Current(false);
    return q ? q->fingers : std::vector<Finger>{};
}

}  // namespace Engine
