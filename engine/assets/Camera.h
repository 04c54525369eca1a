// A camera: renders a frame once per host frame (in the LateFrame phase) and passes the image
// through its image hooks, the screen effects placed on it. The headless host draws no scene, so
// the rendered image is the background colour; the hooks then each receive a source and a
// destination target of the camera's size and draw the one into the other (with Graphics::Blit),
// in the order they were added, each reading what the previous one wrote. The final image lands
// in the target texture, or in the camera's own screen image when there is none. Main thread only.
//
//   // in an effect's OnEnable:
//   camera->AddImageHook(Engine::Camera::ImageHook(this, &ShockWave::OnRenderImage));
//   // and in OnDisable:
//   camera->RemoveImageHook(Engine::Camera::ImageHook(this, &ShockWave::OnRenderImage));
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Math.h"

namespace Engine {

class Camera : public Behaviour {
public:
    using ImageHook = Platform::Delegate<void(RenderTexture* source, RenderTexture* destination)>;

    // Hooks are held once per identity (see Platform::Delegate). A hook that throws is logged and
    // skipped: the image it was given goes on unchanged.
    void AddImageHook(ImageHook hook);
    void RemoveImageHook(const ImageHook& hook);
    size_t imageHookCount() const { return hooks.size(); }

    Platform::Color backgroundColor() const { return background; }
    void SetBackgroundColor(Platform::Color value) { background = value; }
    // Where the final image goes; null renders to the screen image.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> value) { target = std::move(value); }
    // The size of the image: the target texture's, or the screen's.
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    // The last frame rendered without a target texture; null before the first one.
    RenderTexture* screenImage() const { return screen.get(); }

    // Renders one frame now (the host calls it once a frame while the camera is enabled).
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ImageHook> hooks;
    Platform::Color background{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    std::shared_ptr<RenderTexture> target;
    std::shared_ptr<RenderTexture> screen;
    int32_t frameHook = 0;
};

}  // namespace Engine
