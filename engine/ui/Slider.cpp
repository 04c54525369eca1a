/*
 * Maps a pointer position to a value between two bounds, and the value back to the anchors of the
 * fill and the handle. UpdateDrag makes a fraction of the track, SetNormalizedValue turns it into
 * a value, and Set stores it, redraws and notifies. CanvasUpdate writes the anchors again, so
 * changes made to them elsewhere are overwritten.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace Engine::UI {

namespace {

RectTransform* ParentRect(const RectTransform* r) {
    return r ? dynamic_cast<RectTransform*>(r->parent()) : nullptr;
}
}  // namespace

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, minimum, maximum);
    // Bounds may be given in reverse: with minimum 10 and maximum 0, a value of 4 stays 4.
    if (minimum > maximum) c = Mathf::Clamp(v, maximum, minimum);
    if (whole) c = std::round(c);
    return c;
}

float Slider::value() const {
    return whole ? std::round(current) : current;
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (current == next) return;
    // Stored before the event is raised, so a listener that reads value() gets the new number.
    current = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

void Slider::SetMinValue(float v) {
    if (minimum == v) return;
    minimum = v;
    Set(current, true);
    // Set returns early when the value is unchanged, yet the handle must still move: 5 is halfway
    // in 0..10 but a quarter of the way in 0..20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maximum == v) return;
    maximum = v;
    Set(current, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (whole == v) return;
    whole = v;
    Set(current, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the position counts as the start.
    if (Mathf::Approximately(minimum, maximum)) return 0;
    return Mathf::InverseLerp(minimum, maximum, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minimum, maximum, v));
}

void Slider::SetDirection(Direction value) {
    dir = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* value) {
    fill = value;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* value) {
    handle = value;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    // Position along the axis from left or bottom. At 0.3 a left-to-right fill spans 0 to 0.3;
    // right-to-left gives 0.7 and a fill from 0.7 to 1.
    const float n = reversed() ? 1 - normalizedValue() : normalizedValue();
    if (RectTransform* f = fill.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (reversed())
            SetAlong(lo, a, n);
        else
            SetAlong(hi, a, n);
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (RectTransform* h = handle.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at the value along the axis and stay stretched across it.
        SetAlong(lo, a, n);
        SetAlong(hi, a, n);
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::CanvasUpdate() {
    Selectable::CanvasUpdate();
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The handle's parent comes first because the handle's anchors are fractions of that
    // rectangle; measuring another one would part handle and pointer.
    RectTransform* area = ParentRect(handle.get());
    if (!area) area = ParentRect(fill.get());
    if (!area) area = rectTransform();
    if (!area) return;
    Rect r = area->ScreenRect();
    const int a = axis();
    float length = Along(r.size(), a);
    if (length <= 0) return;
    // With a track from 100 to 300, pointer 160 and grab offset 10, this is (150 - 100) / 200 =
    // 0.25.
    float t = Mathf::Clamp01((Along(e.position - grabOffset, a) - Along(r.position(), a)) / length);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // Cleared on each accepted press, or an offset from an earlier grab would shift a press beside
    // the handle.
    grabOffset = {};
    // Grabbing the handle keeps the handle where it was grabbed instead of jumping to the pointer.
    if (RectTransform* h = handle.get(); h && h->ScreenRect().Contains(e.position)) {
        grabOffset = e.position - h->ScreenRect().center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fill);
    map.Remap(handle);
}

}  // namespace Engine::UI
