// What the EventSystem hands to UI components: the pointer's state, raycast hits, and the
// handler interfaces a component implements to hear pointer, drag, scroll, selection and key
// events. A component gets an event when its object is the one the EventSystem picked: the first
// object from the hit upwards that has an enabled handler of that kind. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace Engine {
class SceneObject;
}

namespace Engine::UI {

class Graphic;
class Canvas;

struct RaycastResult {
    // Kept across frames by the pointer's state, so held by id: each reads null once destroyed.
    Ref<Graphic> graphic;
    Ref<SceneObject> sceneObject;
    Ref<Canvas> canvas;        // the canvas the graphic draws in
    int32_t sortingOrder = 0;  // of that canvas
    int32_t depth = 0;         // position in the canvas's draw order
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(sceneObject); }
};

struct PointerEventData {
    int32_t pointerId = 0;
    Vector2 position;  // screen pixels from the bottom-left
    Vector2 delta;     // since the previous pointer event
    Vector2 pressPosition;
    Vector2 scrollDelta;  // for scroll events: positive y scrolls up
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerPress;     // receives up and click
    Ref<SceneObject> rawPointerPress;  // the object hit at the press
    Ref<SceneObject> pointerDrag;      // receives the drag events
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

// Editing keys the focused input field understands.
enum class EditKey : int32_t {
    Backspace,
    Delete,
    Return,
    KeypadEnter,
    Escape,
    Tab,
    LeftArrow,
    RightArrow,
    Home,
    End
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Heard at the press by the object that would be dragged (before any movement).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Text and editing keys, delivered to the selected object.
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKeyDown(EditKey key) = 0;
};

}  // namespace Engine::UI
