// Routes pointer and keyboard input to the UI.
//
// A point on screen (pixels, origin bottom-left, as RectTransform::ScreenRect) is raycast
// through the canvases from the top down (SortedCanvases in reverse, each canvas's graphics in
// reverse draw order); the first raycast-target graphic containing it is the top hit. A press
// goes to the first object from the hit upwards with a pointer-down handler (or else a click
// handler); the release sends pointer up to it and a click when the release lands on the same
// click handler. Moving a pressed pointer past pixelDragThreshold starts a drag of the first
// object upwards with a drag handler; a drag taken by another object than the pressed one
// cancels the click. Text and editing keys go to the selected object (the focused input field).
//
// The desktop window and the test drivers feed the same calls:
//   auto& events = Engine::UI::EventSystem::EnsureCurrent();
//   events.PointerDown({270, 480}); events.PointerUp({270, 480});
// Main thread only.
#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class EventSystem : public Behaviour {
public:
    EventSystem() = default;

    // The first enabled event system, or null.
    static EventSystem* current();
    // The current one, creating an object "EventSystem" that carries one when none exists.
    static EventSystem& EnsureCurrent();

    // Every graphic hit at `screenPoint`, the top one first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The object of the top hit, or null.
    static SceneObject* ObjectUnder(Vector2 screenPoint);

    void PointerDown(Vector2 position, int32_t pointerId = 0);
    void PointerMove(Vector2 position, int32_t pointerId = 0);
    void PointerUp(Vector2 position, int32_t pointerId = 0);
    // A wheel or two-finger scroll over `position`; positive y scrolls up.
    void Scroll(Vector2 position, Vector2 delta);
    void TextInput(std::string_view utf8);
    void KeyDown(EditKey key);

    SceneObject* currentSelectedSceneObject() const { return selected.get(); }
    void SetSelectedSceneObject(SceneObject* object);
    int32_t pixelDragThreshold() const { return dragThreshold; }
    void SetPixelDragThreshold(int32_t value) { dragThreshold = value < 0 ? 0 : value; }
    // The state of a pointer that is down, or null.
    const PointerEventData* PointerData(int32_t pointerId) const;
    bool IsPointerDown(int32_t pointerId = 0) const { return PointerData(pointerId) != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ProcessMove(PointerEventData& data, Vector2 position);
    std::map<int32_t, PointerEventData> pointers;
    Ref<SceneObject> selected;
    bool selecting = false;
    int32_t dragThreshold = 10;
};

}  // namespace Engine::UI
