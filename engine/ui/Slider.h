// A value between minValue and maxValue chosen by pressing or dragging along the slider.
// The fill rectangle stretches from the start to the value and the handle sits at the value
// (both by their anchors, inside their parents). Setting the value from code clamps it (and
// rounds it in whole-number mode) and raises onValueChanged when it changes;
// SetValueWithoutNotify does not raise. Changing the bounds or the whole-number mode re-clamps
// the value like a plain set. Main thread only.
#pragma once
#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_CLONEABLE(Slider)
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;

    float minValue() const { return minimum; }
    void SetMinValue(float value);
    float maxValue() const { return maximum; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return whole; }
    void SetWholeNumbers(bool value);
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return dir; }
    void SetDirection(Direction value);
    RectTransform* fillRect() const { return fill.get(); }
    void SetFillRect(RectTransform* value);
    RectTransform* handleRect() const { return handle.get(); }
    void SetHandleRect(RectTransform* value);

    Platform::Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        eventData.useDragThreshold = false;
    }
    void RemapReferences(const CloneMap& map) override;

protected:
    void CanvasUpdate() override;

private:
    int axis() const { return dir == Direction::LeftToRight || dir == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return dir == Direction::RightToLeft || dir == Direction::TopToBottom; }
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float minimum = 0;
    float maximum = 1;
    bool whole = false;
    float current = 0;
    Direction dir = Direction::LeftToRight;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    Vector2 grabOffset;
};

}  // namespace Engine::UI
