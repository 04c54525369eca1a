// A bar whose handle covers `size` (0..1) of its length at position `value` (0..1). Dragging
// the handle moves the value; pressing beside the handle moves the value one handle length
// towards the press. numberOfSteps above 1 snaps the value to that many steps. Setting the
// value from code raises onValueChanged when it changes; SetValueWithoutNotify does not.
// Main thread only.
#pragma once
#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_CLONEABLE(Scrollbar)
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Scrollbar() = default;

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return handleSize; }
    void SetSize(float v);
    int32_t numberOfSteps() const { return steps; }
    void SetNumberOfSteps(int32_t v);
    Direction direction() const { return dir; }
    void SetDirection(Direction v);
    RectTransform* handleRect() const { return handle.get(); }
    void SetHandleRect(RectTransform* v);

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
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* Container() const;

    float current = 0;
    float handleSize = 0.2f;
    int32_t steps = 0;
    Direction dir = Direction::LeftToRight;
    Ref<RectTransform> handle;
    float grabOffset = 0;  // pointer minus handle centre along the axis, while dragging the handle
    bool draggingHandle = false;
};

}  // namespace Engine::UI
