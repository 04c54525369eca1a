#include "engine/assets/Camera.h"

#include <algorithm>

#include "engine/assets/Graphics.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

void Camera::AddImageHook(ImageHook hook) {
    if (!hook || std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
    hooks.push_back(std::move(hook));
}

void Camera::RemoveImageHook(const ImageHook& hook) {
    auto it = std::find(hooks.begin(), hooks.end(), hook);
    if (it != hooks.end()) hooks.erase(it);
}

int32_t Camera::pixelWidth() const { return target ? target->width() : std::max(1, Screen::width()); }
int32_t Camera::pixelHeight() const { return target ? target->height() : std::max(1, Screen::height()); }

void Camera::OnEnable() {
    frameHook = Host::Current().AddPhaseHook(FramePhase::LateFrame, [this] { Render(); });
}

void Camera::OnDisable() {
    if (frameHook != 0)
        if (auto* host = Host::CurrentOrNull()) host->RemovePhaseHook(frameHook);
    frameHook = 0;
}

void Camera::Render() {
    const int32_t width = pixelWidth(), height = pixelHeight();
    RenderTexture* output = target.get();
    if (!output) {
        if (!screen || screen->width() != width || screen->height() != height)
            screen = std::make_shared<RenderTexture>(width, height);
        output = screen.get();
    }
    const Ref<RenderTexture> previousActive = RenderTexture::active();
    const Platform::Color32 clearColour = Platform::Color32::From(background);
    if (hooks.empty()) {
        std::fill(output->pixels.begin(), output->pixels.end(), clearColour);
        return;
    }
    RenderTexture* source = RenderTexture::GetTemporary(width, height);
    std::fill(source->pixels.begin(), source->pixels.end(), clearColour);
    // A snapshot, so hooks may add or remove hooks while the frame runs.
    const std::vector<ImageHook> chain = hooks;
    for (const auto& hook : chain) {
        RenderTexture* destination = RenderTexture::GetTemporary(width, height);
        try {
            hook(source, destination);
        } catch (...) {
            Debug::LogException(std::current_exception());
            RenderTexture::ReleaseTemporary(destination);
            continue;
        }
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
    Graphics::Blit(source, output);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::SetActive(previousActive.get());
}

}  // namespace Engine
