/*
 * Scrolls a content rectangle behind a viewport by dragging, wheel, scrollbars or code. Positions
 * are compared as screen rectangles, and MoveContent turns a screen distance into a change of the
 * content's anchored position. CalculateOffset gives the correction that brings the content back
 * over the view; drags, the wheel and the per-frame CanvasUpdate each apply it in their own way.
 * After moving, these paths refresh the scrollbars and then call Notify, which raises
 * onValueChanged only if a rectangle has changed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/ui/Scrollbar.h"

namespace Engine::UI {

namespace {
float MinOf(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float SizeOf(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// The resistance of an elastic scroll view pulled `over` pixels past its edge.
float RubberDelta(float over, float viewSize) {
    // The result grows ever more slowly and stays below viewSize. With a view of 200, a pull of
    // 100 gives (1 - 1 / 1.275) * 200, about 43 pixels. The sign follows that of the pull.
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}
}  // namespace

// Drag and change-tracking state start afresh in the copy. The references still point at the
// original's objects until RemapReferences runs, which also needs clonedFrom, so the original must
// live until then.
ScrollRect::ScrollRect(const ScrollRect& other)
    : UIBehaviour(other),
      onValueChanged(other.onValueChanged),
      contentRect(other.contentRect),
      viewportRectRef(other.viewportRectRef),
      canHorizontal(other.canHorizontal),
      canVertical(other.canVertical),
      movement(other.movement),
      elastic(other.elastic),
      sensitivity(other.sensitivity),
      hBar(other.hBar),
      vBar(other.vBar),
      clonedFrom(&other) {}

RectTransform* ScrollRect::viewportRect() const {
    if (auto* v = viewportRectRef.get()) return v;
    return rectTransform();
}

void ScrollRect::Link(Scrollbar* bar, int axis, bool on) {
    if (!bar) return;
    // Built from the same object and method for adding and removing, so that removal matches what
    // was added.
    Platform::Delegate<void(float)> handler(this, axis == 0 ? &ScrollRect::SetHorizontalNormalizedPosition
                                                            : &ScrollRect::SetVerticalNormalizedPosition);
    if (on)
        bar->onValueChanged += handler;
    else
        bar->onValueChanged -= handler;
}

void ScrollRect::SetScrollbar(Ref<Scrollbar>& slot, int axis, Scrollbar* value) {
    // The old bar has to be unlinked while the slot still holds it. A disabled view does not link
    // the new bar, because OnEnable will, and linking in both places would register the handler
    // twice.
    Link(slot.get(), axis, false);
    slot = value;
    if (isActiveAndEnabled()) Link(value, axis, true);
    UpdateScrollbars();
}

// The caller must have checked that contentRect is set. The result is at least as large as the
// view on both axes, which the other methods rely on.
Rect ScrollRect::ContentBounds() const {
    Rect b = contentRect->ScreenRect();
    Rect view = viewportRect()->ScreenRect();
    Vector2 pivot = contentRect->pivot();
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    if (float excess = view.width - b.width; excess > 0) {
        // With a view of 300 and content of 100 at x = 50 with pivot 0.5, the excess is 200, so
        // the bounds start at -50 and are 300 wide.
        b.x -= excess * pivot.x;
        b.width = view.width;
    }
    if (float excess = view.height - b.height; excess > 0) {
        b.y -= excess * pivot.y;
        b.height = view.height;
    }
    return b;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!contentRect || !viewportRect()) return 0;
    Rect view = viewportRect()->ScreenRect();
    Rect b = ContentBounds();
    // The hidden length is what can be scrolled: 0 lines up the left or bottom edges, 1 the right
    // or top ones. A view from 0 to 300 over content from -100 to 600 hides 400 and gives 0.25.
    // When nothing is hidden the division is avoided, and the answer is 1 or 0 by whether the
    // content starts before the view.
    float hidden = SizeOf(b, axis) - SizeOf(view, axis);
    if (hidden <= 1e-3f) return MinOf(view, axis) > MinOf(b, axis) + 1e-3f ? 1.0f : 0.0f;
    return (MinOf(view, axis) - MinOf(b, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (!contentRect || !viewportRect()) return;
    Rect view = viewportRect()->ScreenRect();
    Rect b = ContentBounds();
    float hidden = SizeOf(b, axis) - SizeOf(view, axis);
    // The inverse of NormalizedPosition: 0.25 with 400 hidden puts the start 100 before the
    // view's. The value is not clamped, so one outside 0..1 moves the content past its edge.
    float desiredMin = MinOf(view, axis) - value * hidden;
    Vector2 delta;
    AlongRef(delta, axis) = desiredMin - MinOf(b, axis);
    if (std::fabs(Along(delta, axis)) > 0.01f) MoveContent(delta);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // Each axis notifies by itself, so a change on both can raise onValueChanged twice.
    SetNormalizedPosition(0, value.x);
    SetNormalizedPosition(1, value.y);
}

// Tells how far the content must still move, after being moved by delta, to cover the view again.
// If its left edge would land at 20 in a view starting at 0, the offset is -20. At most one edge
// per axis can be inside the view, because ContentBounds is never smaller than it. Unrestricted
// movement and axes that may not scroll give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement == MovementType::Unrestricted || !contentRect) return offset;
    Rect view = viewportRect()->ScreenRect();
    Rect b = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !canHorizontal : !canVertical) continue;
        float lo = MinOf(b, axis) + Along(delta, axis);
        float hi = lo + SizeOf(b, axis);
        float viewLo = MinOf(view, axis), viewHi = viewLo + SizeOf(view, axis);
        if (lo > viewLo)
            AlongRef(offset, axis) = viewLo - lo;
        else if (hi < viewHi)
            AlongRef(offset, axis) = viewHi - hi;
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 screenDelta) {
    RectTransform* c = contentRect.get();
    if (!c) return;
    // The anchored position is in the parent's units: at scale 2, a screen distance of 10 is a
    // change of 5. An axis with scale 0 is left alone to avoid dividing by zero.
    Vector3 scale = c->parent() ? c->parent()->lossyScale() : Vector3{1, 1, 1};
    Vector2 pos = c->anchoredPosition();
    if (scale.x != 0) pos.x += screenDelta.x / scale.x;
    if (scale.y != 0) pos.y += screenDelta.y / scale.y;
    c->SetAnchoredPosition(pos);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActive() || !contentRect) return;
    // From the press, so the content follows the finger from where it touched down.
    pointerStart = e.pressPosition;
    contentStart = contentRect->ScreenRect().position();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !IsActive() || !contentRect) return;
    Vector2 now = contentRect->ScreenRect().position();
    // The target is worked out from the start of the drag and not from the last event, so the
    // elastic resistance does not add up from one event to the next.
    Vector2 target = contentStart + (e.position - pointerStart);
    Vector2 delta{canHorizontal ? target.x - now.x : 0, canVertical ? target.y - now.y : 0};
    Vector2 offset = CalculateOffset(delta);
    // This alone stops the content exactly at its edge. An elastic view then gives part of the
    // overshoot back: an offset of -100 in a view of 200 subtracts about -43, leaving the content
    // 43 pixels past the edge.
    delta += offset;
    if (movement == MovementType::Elastic) {
        Rect view = viewportRect()->ScreenRect();
        if (offset.x != 0) delta.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) delta.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(delta);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // From here on CanvasUpdate may pull overshot content back, which it does not do during a
    // drag.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !contentRect) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // scrolling up shows what lies above: the content moves down
    // When only one axis scrolls, the stronger of the two wheel directions drives it, so a
    // vertical wheel also works on a horizontal list.
    if (canVertical && !canHorizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (canHorizontal && !canVertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    delta = delta * sensitivity;
    if (!canHorizontal) delta.x = 0;
    if (!canVertical) delta.y = 0;
    MoveContent(delta);
    // A wheel step past the edge is taken back at once, even in an elastic view.
    if (movement != MovementType::Unrestricted) MoveContent(CalculateOffset({}));
    UpdateScrollbars();
    Notify();
}

void ScrollRect::UpdateScrollbars() {
    if (!contentRect || !viewportRect()) return;
    Rect view = viewportRect()->ScreenRect();
    Rect b = ContentBounds();
    Vector2 offset = CalculateOffset({});
    if (auto* h = hBar.get()) {
        // The handle shows the visible share of the content and shrinks while overshot: a view of
        // 300 over 1200 gives 0.25, and 30 pixels past the edge give 0.225. The value is set
        // without notifying, because the bar's event leads to SetNormalizedPosition, which calls
        // this method again.
        h->SetSize(b.width > 0 ? Mathf::Clamp01((view.width - std::fabs(offset.x)) / b.width) : 1);
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (auto* v = vBar.get()) {
        v->SetSize(b.height > 0 ? Mathf::Clamp01((view.height - std::fabs(offset.y)) / b.height) : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::Notify() {
    if (!contentRect || !viewportRect()) return;
    Rect view = viewportRect()->ScreenRect();
    Rect content = contentRect->ScreenRect();
    bool changed = !primed || !(view == lastView) || !(content == lastContent);
    // The first call only records the rectangles, so merely appearing is not reported as a scroll.
    bool report = primed && changed;
    primed = true;
    // Stored before the event is raised, so a handler that scrolls again compares against the
    // current state and does not report this change twice.
    lastView = view;
    lastContent = content;
    if (report) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::CanvasUpdate() {
    if (!contentRect || !viewportRect()) return;
    if (!dragging && movement != MovementType::Unrestricted) {
        Vector2 offset = CalculateOffset({});
        if (offset.x != 0 || offset.y != 0) {
            float dt = Time::unscaledDeltaTime();
            // The exponential approach never quite arrives, so the last half pixel is covered in
            // one step. Clamped views, and an elasticity of 0 or less, which the division below
            // could not take, also jump straight back.
            bool snap = movement == MovementType::Clamped || elastic <= 0 ||
                        (std::fabs(offset.x) < 0.5f && std::fabs(offset.y) < 0.5f);
            // The share depends on elapsed time, so two short frames pull back as far as one long
            // one. With elasticity 0.2 and a frame of 0.05 seconds it is 1 - exp(-1), about 63% of
            // what remains.
            float share = snap ? 1.0f : 1.0f - std::exp(-dt * 4.0f / elastic);
            MoveContent(offset * share);
        }
    }
    UpdateScrollbars();
    Notify();
}

void ScrollRect::OnEnable() {
    Link(hBar.get(), 0, true);
    Link(vBar.get(), 1, true);
}

void ScrollRect::OnDisable() {
    Link(hBar.get(), 0, false);
    Link(vBar.get(), 1, false);
    // A drag cut short by disabling would otherwise keep CanvasUpdate from pulling the content
    // back after the view is enabled again.
    dragging = false;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(contentRect);
    map.Remap(viewportRectRef);
    // Kept from before the remapping, to tell below whether each bar was copied too.
    Scrollbar* originalH = hBar.get();
    Scrollbar* originalV = vBar.get();
    map.Remap(hBar);
    map.Remap(vBar);
    // Scrollbars copied with this tree carry the original's link; this copy links itself when enabled.
    auto* original = const_cast<ScrollRect*>(clonedFrom);
    clonedFrom = nullptr;
    if (!original) return;
    // A changed reference means the bar is a copy whose event still calls the original view, so
    // that handler is removed. An unchanged one is the original's own bar and must keep its link.
    if (hBar.get() != originalH) original->Link(hBar.get(), 0, false);
    if (vBar.get() != originalV) original->Link(vBar.get(), 1, false);
}

}  // namespace Engine::UI
