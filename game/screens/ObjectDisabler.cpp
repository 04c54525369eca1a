/*
 * Registers the method as an animation event and deactivates its owner when called.
 */
#include "game/screens/ObjectDisabler.h"

#include "engine/core/SceneObject.h"
#include "engine/media/AnimationEventMethods.h"

ENGINE_ANIMATION_EVENT(ObjectDisabler, DisableSceneObject);

void ObjectDisabler::DisableSceneObject() {
    sceneObject()->SetActive(false);
}
