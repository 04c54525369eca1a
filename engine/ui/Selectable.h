// Base of the widgets a user operates (Button, Toggle, Dropdown, InputField, Slider, Scrollbar):
// the interactable flag, the target graphic that shows the widget's state by a colour tint,
// and selection through the EventSystem. A selectable inside a CanvasGroup with interactable
// off is not interactable either. Main thread only.
#pragma once
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// The tints of the target graphic per state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_CLONEABLE(Selectable)
public:
    Selectable() = default;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    // The flag, and no canvas group above forbidding interaction.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return target.get(); }
    void SetTargetGraphic(Graphic* value);
    const ColorBlock& colors() const { return colorBlock; }
    void SetColors(const ColorBlock& value);
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown; }

    // Makes this the EventSystem's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    Selectable(const Selectable& other);
    void Awake() override;
    void OnDisable() override;
    void CanvasUpdate() override { ApplyTint(); }
    void ApplyTint();

private:
    bool isInteractable = true;
    Ref<Graphic> target;
    ColorBlock colorBlock;
    bool pointerDown = false;
    bool hasSelection = false;
};

}  // namespace Engine::UI
