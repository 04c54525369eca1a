// Base of every UI component, and the small value types the widgets share.
// A UI component lives on a scene object with a RectTransform. Its canvas resolves the layout
// every frame (see Canvas) and then gives each UI component a CanvasUpdate call, where widgets
// place their handles and refresh their look. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine::UI {

// Where content sits in its rectangle: rows from the top, columns from the left.
enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
std::string ToString(TextAnchor value);

// Padding inside a layout group, in pixels.
struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// One axis of a 2D vector: 0 is x (horizontal), 1 is y (vertical).
inline float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float& AlongRef(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline void SetAlong(Vector2& v, int axis, float value) {
    AlongRef(v, axis) = value;
}

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class ScrollRect;

class UIBehaviour : public Behaviour {
public:
    // The component as a UI behaviour, or null.
    static UIBehaviour* From(Component* component) {
        return component ? component->AsUIBehaviour() : nullptr;
    }
    UIBehaviour* AsUIBehaviour() final { return this; }
    // The roles the canvas passes look for, without a cast.
    virtual Canvas* AsCanvas() { return nullptr; }
    virtual CanvasGroup* AsCanvasGroup() { return nullptr; }
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual ScrollRect* AsScrollRect() { return nullptr; }
    virtual ILayoutElement* AsLayoutElement() { return nullptr; }
    virtual ILayoutController* AsLayoutController() { return nullptr; }
    virtual ILayoutIgnorer* AsLayoutIgnorer() { return nullptr; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null outside every canvas.
    Canvas* canvas() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;
    friend class Canvas;
    friend class LayoutRebuilder;
    // Called once per frame after the layout of the canvas is resolved.
    virtual void CanvasUpdate() {}
};

}  // namespace Engine::UI
