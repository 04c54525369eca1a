// Keeps at most one of its toggles on; unless allowSwitchOff is set, also at least one (the
// first registered toggle is turned on at Start when none is). Toggles join with
// Toggle::SetGroup and count while they are active. Main thread only.
#pragma once
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup : public UIBehaviour {
    ENGINE_CLONEABLE(ToggleGroup)
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : UIBehaviour(other), switchOff(other.switchOff) {}

    bool allowSwitchOff() const { return switchOff; }
    void SetAllowSwitchOff(bool value) { switchOff = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off (raising their events when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // The live members, in the order they joined.
    std::vector<Toggle*> toggles() const;

protected:
    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    void EnsureValidState();
    void Prune();  // forgets members that were destroyed
    bool switchOff = false;
    std::vector<Ref<Toggle>> members;
};

}  // namespace Engine::UI
