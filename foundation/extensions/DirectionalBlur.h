// A blur away from a screen point whose strength follows Progress smoothly: a critically damped
// spring (smoothTime seconds of scaled time) moves the applied progress toward Progress, so a jump
// of Progress fades in over several frames. The strength scales with the screen density, so the
// blur looks the same on every screen. On a device that cannot run the shader the effect logs
// "Shader not supported" and disables itself. Main thread only.
#pragma once
#include "foundation/extensions/ScreenEffect.h"

namespace FX {

class DirectionalBlur : public Pelnor::Tools::Extensions::ScreenEffect {
public:
    static constexpr float DefaultDpi = 458.0f;

    float smoothTime = 0.0f;
    float Progress = 0.0f;
    float blurStrength = 0.0f;
    Platform::Vector2 ScreenSpaceCenter{};
    float actualProgress = 0.0f;
    float progressVelocity = 0.0f;

    // The screen's dots per inch, or DefaultDpi when the platform reports none.
    static float Dpi();

protected:
    std::string_view EffectName() const override { return "DirectionalBlur"; }
    void CreateMaterial() override;
    void SetParameters(Engine::Material& m) override;

private:
    void SmoothProgress(float deltaTime);
};

}  // namespace FX
