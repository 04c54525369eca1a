/*
 * Runs on/off switches and the groups that keep them exclusive. Both classes meet in Toggle::Set:
 * it stores the new state, then an active group turns its other members off through their own Set,
 * or makes its last lit toggle stay on. A toggle joins the member list when enabled and leaves it
 * when disabled or destroyed, so a disabled one is neither counted nor switched by the group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace Engine::UI {

// The copy points at the source's group and check mark until RemapReferences runs, and it is in no
// member list before it registers itself.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      on(other.on),
      toggleGroup(other.toggleGroup),
      checkMark(other.checkMark) {}

void Toggle::Set(bool value, bool notify) {
    if (on == value) return;
    const bool before = on;
    // The state is stored before the group is asked: members that NotifyToggleOn switches off then
    // find this one on through AnyTogglesOn, and do not switch themselves back on.
    on = value;
    ToggleGroup* g = toggleGroup.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // A group that may not be empty keeps its last toggle on.
        if (on || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            on = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowState();
    // A group that kept its last toggle on has changed nothing to report.
    if (notify && on != before) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (auto* old = toggleGroup.get()) old->UnregisterToggle(this);
    toggleGroup = value;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (value && IsActive()) {
        value->RegisterToggle(this);
        if (on) value->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* value) {
    checkMark = value;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = checkMark.get()) {
        Color c = g->rendererColor();
        c.a = on ? 1.0f : 0.0f;
        g->SetRendererColor(c);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    if (auto* g = toggleGroup.get()) {
        g->RegisterToggle(this);
        if (on) g->NotifyToggleOn(this, false);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (auto* g = toggleGroup.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (auto* g = toggleGroup.get()) g->UnregisterToggle(this);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(toggleGroup);
    map.Remap(checkMark);
}

// ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    Prune();
    // SetGroup and OnEnable can both register the same toggle, so a second entry is refused. The
    // order kept here decides which one EnsureValidState lights.
    if (std::find(members.begin(), members.end(), toggle) == members.end()) members.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [toggle](const Ref<Toggle>& t) { return !t || t == toggle; }),
                  members.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    live.reserve(members.size());
    for (const auto& t : members)
        if (Toggle* toggle = t.get()) live.push_back(toggle);
    return live;
}

void ToggleGroup::Prune() {
    members.erase(std::remove_if(members.begin(), members.end(), [](const Ref<Toggle>& t) { return !t; }),
                  members.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // toggles() returns a copy, so handlers run by SetIsOn may add or remove members during the
    // loop; IsAlive skips a toggle that one of them destroyed.
    for (Toggle* t : toggles()) {
        if (t == toggle || !IsAlive(t)) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(members.begin(), members.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : members)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // With switching off forbidden, the last lit toggle would turn itself back on in Set, so the
    // rule is lifted for the loop and then restored.
    bool keep = switchOff;
    switchOff = true;
    for (Toggle* t : toggles()) {
        if (!IsAlive(t)) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    switchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    // Pruning first makes sure that front() below is a live toggle.
    Prune();
    if (!switchOff && !AnyTogglesOn() && !members.empty()) {
        Toggle* first = members.front().get();
        first->SetIsOn(true);
        NotifyToggleOn(first);
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles())
        if (t->toggleGroup.get() == this) t->toggleGroup = nullptr;
    members.clear();
}

}  // namespace Engine::UI
