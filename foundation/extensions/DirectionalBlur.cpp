/*
 * Drives a screen blur from a spring-smoothed progress. Creating the material needs a supported
 * shader and sets the screen density; after that, each SetParameters call first advances the
 * spring by the frame's time and then writes centre and strength. actualProgress and
 * progressVelocity carry the motion between calls.
 */
#include "foundation/extensions/DirectionalBlur.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace FX {

float DirectionalBlur::Dpi() {
    const float dpi = Engine::Screen::dpi();
    return dpi > 0.0f ? dpi : DefaultDpi;
}

void DirectionalBlur::CreateMaterial() {
    if (!shader || !shader->isSupported()) {
        SetEnabled(false);
        Engine::Debug::LogError("Shader not supported");
        return;
    }
    ScreenEffect::CreateMaterial();
    material->SetFloat("_ScreenDensity", Dpi());
}

void DirectionalBlur::SmoothProgress(float deltaTime) {
    // The floor keeps omega finite for a smoothTime of 0; omega is then 20000, so progress follows
    // almost at once.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = actualProgress - Progress;
    const float temp = (progressVelocity + omega * change) * deltaTime;
    progressVelocity = (progressVelocity - omega * temp) * e;
    float out = Progress + (change + temp) * e;
    // True when the step has reached or passed the target from either side. Landing on Progress
    // with no velocity stops it from swinging past.
    if ((Progress - actualProgress > 0.0f) == (out > Progress)) {
        out = Progress;
        progressVelocity = 0.0f;
    }
    actualProgress = out;
}

void DirectionalBlur::SetParameters(Engine::Material& m) {
    SmoothProgress(Engine::Time::deltaTime());
    m.SetVector("_Center", AsVector(ScreenSpaceCenter));
    m.SetFloat("_Progress", actualProgress * blurStrength * Dpi());
}

}  // namespace FX
