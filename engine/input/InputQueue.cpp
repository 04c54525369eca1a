/*
 * Collects injected entries and, in the Input phase, turns them into key sets, a finger list and
 * finger events. Current registers Deliver as a phase hook only when it creates the queue, so a
 * queue is hooked once. Deliver settles all keys of the batch before any finger, so finger
 * handlers see the key state of the whole batch, even of keys queued after the touch.
 */
#include "engine/input/InputQueue.h"

#include <algorithm>
#include <memory>

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"

namespace Engine {

InputQueue* InputQueue::Current(bool create) {
    if (InputQueue* q = HostLocal<InputQueue>::Find()) return q;
    if (!create) return nullptr;
    InputQueue* q = &HostLocal<InputQueue>::Get();
    q->SetName("InputQueue");
    Host::Current().AddPhaseHook(FramePhase::Input, [q] { q->Deliver(); });
    return q;
}

void InputQueue::Deliver() {
    down.clear();
    up.clear();
    // Handlers may inject more: that waits for the next frame.
    const auto batch = std::exchange(pending, {});
    for (const auto& e : batch) {
        switch (e.kind) {
            case Kind::KeyDown:
                // Only a press that newly enters held counts as down. A press and release in one
                // batch leave the key in both down and up, but not in held.
                if (held.insert(e.key).second) down.insert(e.key);
                break;
            case Kind::KeyUp:
                if (held.erase(e.key)) up.insert(e.key);
                break;
            default:
                break;
        }
    }
    for (const auto& e : batch)
        if (e.kind != Kind::KeyDown && e.kind != Kind::KeyUp) DeliverFinger(e);
}

void InputQueue::DeliverFinger(const Entry& e) {
    auto it =
        std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.index == e.finger; });
    Finger finger;
    const Touch::FingerEvent* event = nullptr;
    if (e.kind == Kind::FingerDown) {
        if (it != fingers.end()) return;
        finger = {e.finger, e.position, e.position, true};
        fingers.push_back(finger);
        event = &fingerDown;
    } else {
        if (it == fingers.end()) return;
        it->screenPosition = e.position;
        // The copy outlives the erase below; an up handler finds the finger already gone from the
        // list.
        finger = *it;
        if (e.kind == Kind::FingerMove) return;
        finger.isActive = false;
        fingers.erase(it);
        event = &fingerUp;
    }
    // One failing handler must not swallow the touches after it.
    try {
        event->Invoke(finger);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace Engine
