// Deforms the camera's image by a mask texture, scaled and offset over the screen. The values come
// from stage data or animation. Main thread only.
#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "foundation/extensions/ScreenEffect.h"

namespace Graphic {

class Deform : public Pelnor::Tools::Extensions::ScreenEffect {
public:
    float Progress = 0.0f;
    float Force = 0.0f;
    float Gradient = 1.0f;
    Platform::Vector2 Offset{0.0f, 0.0f};
    Platform::Vector2 Scale{1.0f, 1.0f};
    std::shared_ptr<Engine::Texture> Mask;

protected:
    std::string_view EffectName() const override { return "Deform"; }
    void SetParameters(Engine::Material& m) override;
};

}  // namespace Graphic
