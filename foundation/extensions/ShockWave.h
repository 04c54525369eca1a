// A shock wave over the camera's image: a ring of width WaveWidth at Progress around Origin that
// pushes the image by Force. The values come from stage data or animation. Main thread only.
#pragma once
#include "foundation/extensions/ScreenEffect.h"

namespace Graphic {

class ShockWave : public Pelnor::Tools::Extensions::ScreenEffect {
public:
    float Progress = 0.0f;
    float WaveWidth = 0.1f;
    float Force = 0.1f;
    Platform::Vector2 Origin{};

protected:
    std::string_view EffectName() const override { return "ShockWave"; }
    void SetParameters(Engine::Material& m) override;
};

}  // namespace Graphic
