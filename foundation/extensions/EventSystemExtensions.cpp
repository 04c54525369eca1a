/*
 * Answers whether the pointer is over a UI button by raycasting from pointer 0 of the current
 * event system and looking for an active hit with a button.
 */
#include "foundation/extensions/EventSystemExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Pelnor::Tools::Extensions::EventSystemExtensions {

bool IsTouchOverUIObject(const Engine::UI::EventSystem* /*es*/) {
    const auto* events = Engine::UI::EventSystem::current();
    if (!events) return false;
    const auto* pointer = events->PointerData(0);
    if (!pointer) return false;
    // All hits are searched, not only the first, so a button counts even when another object is
    // listed ahead of it.
    for (const auto& hit : Engine::UI::EventSystem::RaycastAll(pointer->position)) {
        if (hit.sceneObject && hit.sceneObject->activeSelf() &&
            hit.sceneObject->GetComponent<Engine::UI::Button>())
            return true;
    }
    return false;
}

}  // namespace Pelnor::Tools::Extensions::EventSystemExtensions
