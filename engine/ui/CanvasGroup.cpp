/*
 * Combines the enabled groups on an object and its ancestors by walking up the parents: alphas
 * multiply, while one false settles interactable or raycast blocking.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

namespace {
// Calls `visit` for each enabled group from `object` up, until one ignores its parents.
template <class F>
void ForEachGroup(const SceneObject* object, F&& visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->sceneObject()->Components()) {
            UIBehaviour* ui = UIBehaviour::From(c.get());
            CanvasGroup* g = ui ? ui->AsCanvasGroup() : nullptr;
            if (!g || !g->enabled()) continue;
            if (!visit(*g)) return;
            // Noted instead of returning at once, so other groups on this same object still count;
            // only the parents are skipped.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.4 give 0.2; with no group the result stays 1.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.interactable();
        // Returning false ends the walk, so a group further up cannot turn the answer back to
        // true.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace Engine::UI
