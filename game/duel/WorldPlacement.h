// Places a UI object of the duel's world by its world position: the world canvas counts world
// units as pixels from its bottom-left corner, so fighters and their labels move with
// Transform::SetPosition like any scene object and are drawn where they stand. The object's
// rectangle is anchored at the parent's bottom-left; its anchored position follows the local
// position every frame, before layout and drawing. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"

class WorldPlacement : public Engine::Behaviour {
    ENGINE_CLONEABLE(WorldPlacement)
public:
    WorldPlacement() = default;
    // Anchors the object's rectangle at its parent's bottom-left corner and syncs it now.
    void Anchor();
    void Sync();

protected:
    void Awake() override { Sync(); }
    // An object shown in the middle of a frame is drawn where it stands in that same frame.
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }
};
