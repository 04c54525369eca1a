// Base of the screen effects: a component on a camera that runs the camera's finished image
// through its own material every frame. The material is made from `shader` when the component
// is created (so `shader` is set in stage data, before the object wakes); each frame the effect
// writes its parameters into the material and draws the image through it. Without a material
// (no shader was set) the image passes through unchanged. Main thread only.
#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"
#include "engine/core/Component.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Extensions {

class ScreenEffect : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Shader> shader;      // stage data
    std::shared_ptr<Engine::Material> material;  // made from `shader` when created; the effect's own

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The name used in log lines.
    virtual std::string_view EffectName() const = 0;
    // Writes this frame's parameters into the material.
    virtual void SetParameters(Engine::Material& material) = 0;
    // Makes the material; an effect may refuse (and disable itself) first.
    virtual void CreateMaterial();

    static Platform::Vector4 AsVector(Platform::Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }

private:
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination);
};

}  // namespace Pelnor::Tools::Extensions
