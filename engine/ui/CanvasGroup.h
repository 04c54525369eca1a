// Group transparency and input for a subtree: alpha multiplies the drawn alpha of every graphic
// below, interactable off disables every selectable below, blocksRaycasts off lets pointer
// raycasts pass through every graphic below. Groups nest (their effects combine) until a group
// with ignoreParentGroups set. A graphic of alpha 0 is invisible yet still takes raycasts.
// Main thread only.
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class CanvasGroup : public UIBehaviour {
    ENGINE_CLONEABLE(CanvasGroup)
public:
    CanvasGroup() = default;
    CanvasGroup* AsCanvasGroup() override { return this; }

    float alpha() const { return groupAlpha; }
    void SetAlpha(float value) { groupAlpha = Mathf::Clamp01(value); }
    bool interactable() const { return groupInteractable; }
    void SetInteractable(bool value) { groupInteractable = value; }
    bool blocksRaycasts() const { return groupBlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { groupBlocksRaycasts = value; }
    bool ignoreParentGroups() const { return ignoreParents; }
    void SetIgnoreParentGroups(bool value) { ignoreParents = value; }

    // The combined effect of the enabled groups on `object` and above it.
    static float AlphaAt(const SceneObject* object);
    static bool InteractableAt(const SceneObject* object);
    static bool BlocksRaycastsAt(const SceneObject* object);

private:
    float groupAlpha = 1;
    bool groupInteractable = true;
    bool groupBlocksRaycasts = true;
    bool ignoreParents = false;
};

}  // namespace Engine::UI
