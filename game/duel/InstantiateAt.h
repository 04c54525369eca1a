// Copies a template at a world position with no rotation, under `parent`, so that the copy's
// own Awake already sees where it stands (the copy takes the template's local values).
#pragma once
#include "engine/core/SceneObject.h"

template <class T>
T* InstantiateAt(T* original, Engine::Transform* parent, Engine::Vector3 worldPosition) {
    Engine::Transform* t = original->transform();
    const Engine::Vector3 keptPosition = t->localPosition();
    const Engine::Quaternion keptRotation = t->localRotation();
    t->SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
    t->SetLocalRotation(parent ? parent->rotation().Inverse() : Engine::Quaternion::identity());
    T* copy = Engine::Instantiate(original, parent);
    t->SetLocalPosition(keptPosition);
    t->SetLocalRotation(keptRotation);
    return copy;
}
