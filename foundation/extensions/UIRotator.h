// Spins its object: rotationSpeed degrees per second of scaled time about x, y and z. Main thread.
#pragma once
#include "engine/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Extensions {

class UIRotator : public Engine::Behaviour {
public:
    Platform::Vector3 rotationSpeed{0.0f, 0.0f, 180.0f};  // stage data

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Transform* t = nullptr;
};

}  // namespace Pelnor::Tools::Extensions
