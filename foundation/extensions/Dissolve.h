// Dissolves the camera's image through a mask in DissolveColor. The mask follows the camera: its
// offset is the camera's world x and y times PerspectiveFactor, set again every frame. Main thread
// only.
#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "foundation/extensions/ScreenEffect.h"

class Dissolve : public Pelnor::Tools::Extensions::ScreenEffect {
public:
    float Progress = 0.0f;
    float Gradient = 1.0f;
    Platform::Vector2 Offset{0.0f, 0.0f};
    Platform::Vector2 Scale{1.0f, 1.0f};
    std::shared_ptr<Engine::Texture> DissolveMask;
    Platform::Color DissolveColor{};
    float PerspectiveFactor = 1.0f;

protected:
    std::string_view EffectName() const override { return "Dissolve"; }
    void SetParameters(Engine::Material& m) override;
};
