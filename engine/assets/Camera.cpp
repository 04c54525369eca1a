/*
 * Keeps a list of the enabled cameras and produces the image of each in the LateFrame phase.
 * Enabling a camera adds it to the list and registers a phase hook that calls Render; disabling
 * undoes both. Render clears an image, sends it through the image hooks by way of temporary render
 * textures and copies the result to the output. The same pixel size, from the target texture or
 * the screen, drives Render and the point conversions.
 */
#include "engine/assets/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Graphics.h"
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

namespace Engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
void Forget(Camera* camera) {
    std::erase(Enabled(), camera);
}
}  // namespace

Camera::~Camera() {
    Forget(this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->sceneObject() && c->sceneObject()->CompareTag("MainCamera")) return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

void Camera::SetOrthographicSize(float value) {
    // Written as !(value > 0) so that NaN is refused too; infinity passes that test and needs
    // isfinite. pixelsPerUnit divides by this size.
    if (!(value > 0) || !std::isfinite(value))
        throw Platform::ArgumentOutOfRangeException(
            "value", "A camera's orthographic size must be a positive number of world units.");
    halfHeight = value;
}

Platform::Vector3 Camera::WorldToScreenPoint(Platform::Vector3 world) const {
    const Platform::Vector3 eye = transform()->position();
    // With a half height of 5 and a 1600 by 1000 image, k is 1000 / 10 = 100, so a point 2 units
    // right of the camera gets x = 200 + 800 = 1000.
    const float k = pixelsPerUnit();
    return {(world.x - eye.x) * k + static_cast<float>(pixelWidth()) / 2,
            (world.y - eye.y) * k + static_cast<float>(pixelHeight()) / 2, world.z - eye.z};
}

Platform::Vector3 Camera::ScreenToWorldPoint(Platform::Vector3 screen) const {
    const Platform::Vector3 eye = transform()->position();
    const float k = pixelsPerUnit();
    return {eye.x + (screen.x - static_cast<float>(pixelWidth()) / 2) / k,
            eye.y + (screen.y - static_cast<float>(pixelHeight()) / 2) / k, eye.z + screen.z};
}

void Camera::AddImageHook(ImageHook hook) {
    if (!hook || std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
    hooks.push_back(std::move(hook));
}

void Camera::RemoveImageHook(const ImageHook& hook) {
    auto it = std::find(hooks.begin(), hooks.end(), hook);
    if (it != hooks.end()) hooks.erase(it);
}

int32_t Camera::pixelWidth() const {
    // At least 1 without a target, so a screen of no size still gives Render an image to allocate.
    return target ? target->width() : std::max(1, Screen::width());
}
int32_t Camera::pixelHeight() const {
    return target ? target->height() : std::max(1, Screen::height());
}

void Camera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    frameHook = Host::Current().AddPhaseHook(FramePhase::LateFrame, [this] { Render(); });
}

void Camera::OnDisable() {
    Forget(this);
    // 0 stands for no registered hook. The host may already be gone at shutdown, and then there is
    // nothing to remove.
    if (frameHook != 0)
        if (auto* host = Host::CurrentOrNull()) host->RemovePhaseHook(frameHook);
    frameHook = 0;
}

void Camera::Render() {
    const int32_t width = pixelWidth(), height = pixelHeight();
    RenderTexture* output = target.get();
    if (!output) {
        // The screen image is reused from frame to frame and replaced when the size changes, so a
        // pointer from screenImage() should not be kept across frames.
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
            // Whatever the failed hook drew is dropped with its destination; source has not been
            // swapped yet, so the next hook reads the last good image.
            RenderTexture::ReleaseTemporary(destination);
            continue;
        }
        // One temporary stays held between hooks: the old source goes back and the destination
        // takes its place, which leaves a single release after the loop.
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
    Graphics::Blit(source, output);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::SetActive(previousActive.get());
}

}  // namespace Engine
