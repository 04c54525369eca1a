#include "foundation/extensions/ScreenEffect.h"

#include <string>

#include "engine/assets/Camera.h"
#include "engine/assets/Graphics.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"

namespace Pelnor::Tools::Extensions {

void ScreenEffect::Awake() {
    CreateMaterial();
}

void ScreenEffect::CreateMaterial() {
    if (!shader) {
        Engine::Debug::LogError(std::string(EffectName()) +
                                ": no shader is set; the image passes through unchanged.");
        return;
    }
    material = std::make_shared<Engine::Material>(shader);
}

void ScreenEffect::OnEnable() {
    if (auto* camera = GetComponent<Engine::Camera>())
        camera->AddImageHook(Engine::Camera::ImageHook(this, &ScreenEffect::OnRenderImage));
}

void ScreenEffect::OnDisable() {
    if (auto* camera = GetComponent<Engine::Camera>())
        camera->RemoveImageHook(Engine::Camera::ImageHook(this, &ScreenEffect::OnRenderImage));
}

void ScreenEffect::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) {
    if (!material) {
        Engine::Graphics::Blit(source, destination);
        return;
    }
    SetParameters(*material);
    Engine::Graphics::Blit(source, destination, material.get());
}

}  // namespace Pelnor::Tools::Extensions
