/*
 * Copies a rectangle's local x and y into its anchored position, after Anchor has pinned it to the
 * parent's corner; objects without a rectangle are left alone.
 */
#include "game/duel/WorldPlacement.h"

void WorldPlacement::Anchor() {
    if (auto* rect = sceneObject()->rectTransform()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
    }
    Sync();
}

void WorldPlacement::Sync() {
    if (auto* rect = sceneObject()->rectTransform()) {
        const Engine::Vector3 p = rect->localPosition();
        rect->SetAnchoredPosition({p.x, p.y});
    }
}
