/*
 * Each refresh reads the parent's world scale and the animator's current state, then sets this
 * object's own x scale and the image's picture to match.
 */
#include "game/duel/SamuraiPoseView.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Animator.h"
#include "engine/ui/Image.h"

void SamuraiPoseView::Refresh() {
    auto* image = GetComponent<Engine::UI::Image>();
    auto* animator = GetComponentInParent<Engine::Animator>();
    if (!image || !animator) return;
    Engine::Transform* parent = transform()->parent();
    const bool mirrored = parent && parent->lossyScale().x < 0;
    Engine::Vector3 scale = transform()->localScale();
    // Taking the absolute value first keeps repeated refreshes stable: under a mirrored parent, 1
    // becomes -1 and then stays -1.
    scale.x = mirrored ? -std::abs(scale.x) : std::abs(scale.x);
    transform()->SetLocalScale(scale);
    auto it = poses.find(animator->currentStateName(0));
    // A state with no entry keeps the picture already shown.
    if (it == poses.end()) return;
    auto& sprite = mirrored ? it->second.facingLeft : it->second.facingRight;
    if (image->sprite() != sprite) image->SetSprite(sprite);
}
