// Layout sizes and the layout pass.
//
// A layout element reports min, preferred and flexible sizes per axis (Text, LayoutElement and
// the layout groups do); a layout controller sets the rectangles of its children (the layout
// groups). A pass computes the horizontal inputs bottom-up, sets horizontal sizes top-down, then
// does the same vertically, so a text's preferred height follows the width it was given.
// Each root canvas runs a pass over its tree every frame; ForceRebuildLayoutImmediate runs one
// over a subtree at once. Elements and controllers are UI behaviours (they report their roles
// through UIBehaviour::AsLayoutElement and AsLayoutController). Main thread only.
#pragma once
#include "engine/core/Transform.h"

namespace Engine::UI {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative size means "not set by this element".
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among an object's elements the highest priority that sets a size wins.
    virtual int32_t layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// An element that asks its parent's layout group to leave it out.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

namespace LayoutUtility {
// axis 0 is horizontal, 1 vertical. Sizes come from the object's enabled layout elements (0 when none).
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);  // never below the min size
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) {
    return GetMinSize(r, 0);
}
inline float GetPreferredWidth(const RectTransform* r) {
    return GetPreferredSize(r, 0);
}
inline float GetFlexibleWidth(const RectTransform* r) {
    return GetFlexibleSize(r, 0);
}
inline float GetMinHeight(const RectTransform* r) {
    return GetMinSize(r, 1);
}
inline float GetPreferredHeight(const RectTransform* r) {
    return GetPreferredSize(r, 1);
}
inline float GetFlexibleHeight(const RectTransform* r) {
    return GetFlexibleSize(r, 1);
}
// The three sizes at once (one pass over the object's components).
void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
// Whether an enabled element on the object asks to be left out of layout groups.
bool IgnoresLayout(const SceneObject* object);
}  // namespace LayoutUtility

class LayoutRebuilder {
public:
    // Resolves the layout of `rect` and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace Engine::UI
