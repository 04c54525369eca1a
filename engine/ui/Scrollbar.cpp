/*
 * Turns presses, drags and calls from code into one number between 0 and 1 and shows it through
 * the handle's anchors. Value changes go through Set, which clamps, redraws and then notifies. The
 * stored number stays unsnapped; steps are applied when value() reads it. CanvasUpdate places the
 * handle again, overwriting anchors set elsewhere.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace Engine::UI {

float Scrollbar::value() const {
    // With 5 steps a stored 0.3 reads as round(0.3 * 4) / 4 = 0.25. Step counts of 0 and 1 skip
    // this, which also avoids dividing by zero.
    float v = current;
    if (steps > 1) v = std::round(v * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    float before = value();
    current = Mathf::Clamp01(v);
    float after = value();
    UpdateVisuals();
    // Snapped values are compared, so movement within one step is stored silently.
    if (notify && before != after) onValueChanged.Invoke(after);
}

void Scrollbar::SetSize(float v) {
    handleSize = Mathf::Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t v) {
    steps = std::max(0, v);
    Set(current, true);
}

void Scrollbar::SetDirection(Direction v) {
    dir = v;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* v) {
    handle = v;
    UpdateVisuals();
}

RectTransform* Scrollbar::Container() const {
    if (auto* p = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr) return p;
    return rectTransform();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle.get();
    if (!h) return;
    const int a = axis();
    // The handle travels only the length it doesn't cover: size 0.2 at value 0.5 gives 0.4, so the
    // anchors span 0.4 to 0.6.
    float movement = Mathf::Clamp01(value()) * (1 - handleSize);
    Vector2 lo{0, 0}, hi{1, 1};
    if (reversed()) {
        SetAlong(lo, a, 1 - movement - handleSize);
        SetAlong(hi, a, 1 - movement);
    } else {
        SetAlong(lo, a, movement);
        SetAlong(hi, a, movement + handleSize);
    }
    h->SetAnchorMin(lo);
    h->SetAnchorMax(hi);
}

void Scrollbar::CanvasUpdate() {
    Selectable::CanvasUpdate();
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    RectTransform* h = handle.get();
    draggingHandle = h && h->ScreenRect().Contains(e.position);
    if (draggingHandle) {
        grabOffset = Along(e.position - h->ScreenRect().center(), axis());
        return;
    }
    if (!h) return;
    // A press beside the handle pages one handle length towards the press.
    float towards = Along(e.position, axis()) < Along(h->ScreenRect().center(), axis()) ? -1.0f : 1.0f;
    if (reversed()) towards = -towards;
    // Paging adds to the unsnapped number, so small pages add up: with 3 steps and size 0.2,
    // presses from 0 store 0.2, then 0.4, which reads as 0.5.
    SetValue(current + towards * (handleSize > 0 ? handleSize : 0.1f));
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || !draggingHandle) return;
    RectTransform* c = Container();
    if (!c) return;
    const int a = axis();
    Rect r = c->ScreenRect();
    float length = Along(r.size(), a);
    float handleLength = length * handleSize;
    float remaining = length - handleLength;
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // length.
    if (remaining <= 0) return;
    // Near edge of the handle, measured from the track's start. On a 200 pixel track at 0 with
    // size 0.2, pointer 120 and grab offset 20 give 120 - 20 - 20 = 80, and 80 / 160 = 0.5.
    float start = Along(e.position, a) - grabOffset - handleLength / 2 - Along(r.position(), a);
    float t = Mathf::Clamp01(start / remaining);
    SetValue(reversed() ? 1 - t : t);
}

void Scrollbar::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(handle);
}

}  // namespace Engine::UI
