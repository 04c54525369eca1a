// A full-screen colour effect on a camera: the shader gets Progress, the screen size in pixels and
// Center each frame. Main thread.
#pragma once
#include "foundation/extensions/ScreenEffect.h"

namespace Pelnor::Tools::Extensions {

class Inverter : public ScreenEffect {
public:
    float Progress = 0.0f;       // stage data, within the range the stage gives
    Platform::Vector2 Center{};  // stage data

protected:
    std::string_view EffectName() const override { return "Inverter"; }
    void SetParameters(Engine::Material& m) override;
};

}  // namespace Pelnor::Tools::Extensions
