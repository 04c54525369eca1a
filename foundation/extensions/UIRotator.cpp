/*
 * Keeps the transform once in Awake, then each frame reads its rotation back as Euler angles, adds
 * speed times the frame's time and sets it again.
 */
#include "foundation/extensions/UIRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Pelnor::Tools::Extensions {

void UIRotator::Awake() {
    t = transform();
}

void UIRotator::Update() {
    const float dt = Engine::Time::deltaTime();
    const Platform::Vector3 e = t->rotation().eulerAngles();
    t->SetRotation(Platform::Quaternion::Euler(e.x + rotationSpeed.x * dt, e.y + rotationSpeed.y * dt,
                                               e.z + rotationSpeed.z * dt));
}

}  // namespace Pelnor::Tools::Extensions
