// Lets stage data (a control, an animation event) deactivate the object it sits on.
#pragma once
#include "engine/core/Behaviour.h"

class ObjectDisabler : public Engine::Behaviour {
    ENGINE_CLONEABLE(ObjectDisabler)
public:
    ObjectDisabler() = default;
    void DisableSceneObject();
};
