/*
 * Runs the wipe as two chained scale tweens, the first one's completion starting the second.
 */
#include "game/screens/TransitionView.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Tween.h"

void TransitionView::DisplayTransition() {
    sceneObject()->SetActive(true);
    auto* circle = circleBackground.get();
    if (!circle) return;
    Engine::Tween::Scale(circle, {1, 1, 1}, 0.4f)
        .SetOnComplete([ref = Engine::Ref<Engine::RectTransform>(circle)] {
            if (auto* c = ref.get()) Engine::Tween::Scale(c, {0, 0, 0}, 0.3f);
        });
}
