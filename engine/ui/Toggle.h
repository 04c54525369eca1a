// An on/off selectable. A click flips isOn; the check-mark graphic shows while it is on.
// Setting isOn from code raises onValueChanged when the state changes; SetIsOnWithoutNotify
// does not. In a ToggleGroup at most one toggle is on (exactly one unless the group allows
// switching off): turning one on turns the others off. Main thread only.
#pragma once
#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_CLONEABLE(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    bool isOn() const { return on; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return toggleGroup.get(); }
    void SetGroup(ToggleGroup* value);
    // The check mark: its renderer alpha is 1 while on, 0 while off.
    Graphic* graphic() const { return checkMark.get(); }
    void SetGraphic(Graphic* value);

    Platform::Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();
    bool on = false;
    Ref<ToggleGroup> toggleGroup;
    Ref<Graphic> checkMark;
};

}  // namespace Engine::UI
