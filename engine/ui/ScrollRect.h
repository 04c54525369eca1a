// A scroll view: the content rectangle moves inside the viewport (the scroll view's own
// rectangle when no viewport is set) by dragging, scrolling or code, and everything drawn inside
// the viewport is clipped to it (for drawing and for raycasts).
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps the viewport inside the
// content; Elastic lets a drag pull past the edges with resistance and eases back within about
// `elasticity` seconds once released. Normalized positions run 0..1 per axis (0 = left / bottom
// edge of the content in view). Linked scrollbars follow the position and move it.
// onValueChanged is raised with the normalized position whenever the content moves.
// Main thread only.
#pragma once
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_CLONEABLE(ScrollRect)
public:
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    ScrollRect* AsScrollRect() override { return this; }

    RectTransform* content() const { return contentRect.get(); }
    void SetContent(RectTransform* value) { contentRect = value; }
    RectTransform* viewport() const { return viewportRectRef.get(); }
    void SetViewport(RectTransform* value) { viewportRectRef = value; }
    // The rectangle that clips: the viewport, else this object's rectangle.
    RectTransform* viewportRect() const;
    bool horizontal() const { return canHorizontal; }
    void SetHorizontal(bool value) { canHorizontal = value; }
    bool vertical() const { return canVertical; }
    void SetVertical(bool value) { canVertical = value; }
    MovementType movementType() const { return movement; }
    void SetMovementType(MovementType value) { movement = value; }
    float elasticity() const { return elastic; }
    void SetElasticity(float value) { elastic = value; }
    float scrollSensitivity() const { return sensitivity; }
    void SetScrollSensitivity(float value) { sensitivity = value; }
    Scrollbar* horizontalScrollbar() const { return hBar.get(); }
    void SetHorizontalScrollbar(Scrollbar* value) { SetScrollbar(hBar, 0, value); }
    Scrollbar* verticalScrollbar() const { return vBar.get(); }
    void SetVerticalScrollbar(Scrollbar* value) { SetScrollbar(vBar, 1, value); }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    bool isDragging() const { return dragging; }

    Platform::Event<Vector2> onValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void CanvasUpdate() override;

private:
    // Subscribes (or unsubscribes) this scroll view to a scrollbar's changes on an axis.
    void Link(Scrollbar* bar, int axis, bool on);
    void SetScrollbar(Ref<Scrollbar>& slot, int axis, Scrollbar* value);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // How far the content at `delta` from where it is now would be out of bounds, in pixels.
    Vector2 CalculateOffset(Vector2 delta) const;
    // The content's screen rectangle, widened to the viewport's size where it is smaller.
    Rect ContentBounds() const;
    // Moves the content by a delta in screen pixels.
    void MoveContent(Vector2 screenDelta);
    void Notify();
    void UpdateScrollbars();

    Ref<RectTransform> contentRect;
    Ref<RectTransform> viewportRectRef;
    bool canHorizontal = true;
    bool canVertical = true;
    MovementType movement = MovementType::Elastic;
    float elastic = 0.1f;
    float sensitivity = 1;
    Ref<Scrollbar> hBar;
    Ref<Scrollbar> vBar;
    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;                    // content's screen position at the drag start
    const ScrollRect* clonedFrom = nullptr;  // until RemapReferences unhooks it from the copied scrollbars
    bool primed = false;                     // the rectangles below hold the last state reported
    Rect lastView, lastContent;
};

}  // namespace Engine::UI
