/*
 * Keeps the press and selection flags of a widget and turns them, with the interactable check,
 * into a tint on the target graphic. Handlers and setters change their field first and then call
 * ApplyTint, which works the state out afresh. CanvasUpdate in the header tints again, which picks
 * up a canvas group change that no setter here reports.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace Engine::UI {

// The press and selection flags are left out on purpose of state: a copy of a pressed or selected
// widget starts with both off.
Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      isInteractable(other.isInteractable),
      target(other.target),
      colorBlock(other.colorBlock) {}

void Selectable::Awake() {
    // A target that was already assigned wins over the graphic on the same object.
    if (!target) target = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    isInteractable = value;
    // A widget that can't be used gives up the selection, but only if the EventSystem still names
    // this object; another object's selection is left alone.
    if (!value && hasSelection)
        if (auto* es = EventSystem::current(); es && es->currentSelectedSceneObject() == sceneObject())
            es->SetSelectedSceneObject(nullptr);
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return isInteractable && CanvasGroup::InteractableAt(sceneObject());
}

void Selectable::SetTargetGraphic(Graphic* value) {
    target = value;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& value) {
    colorBlock = value;
    ApplyTint();
}

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: a selected widget shows Pressed while held and Selected after
    // release, and Disabled hides both.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = target.get();
    if (!g) return;
    Color c = colorBlock.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colorBlock.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colorBlock.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colorBlock.pressedColor;
            break;
        case SelectionState::Selected:
            c = colorBlock.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colorBlock.disabledColor;
            break;
    }
    float m = colorBlock.colorMultiplier;
    // The multiplier scales alpha too, so 0.5 also makes an opaque tint half transparent.
    g->SetRendererColor({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Select() {
    if (auto* es = EventSystem::current()) es->SetSelectedSceneObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    // Recorded even when not interactable; Disabled masks it until interaction is allowed again.
    pointerDown = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    ApplyTint();
}

void Selectable::OnSelect() {
    hasSelection = true;
    ApplyTint();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Without this reset, a widget disabled during a press would still count as pressed when
    // enabled again.
    pointerDown = false;
    hasSelection = false;
    ApplyTint();
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(target);
}

}  // namespace Engine::UI
