// A camera: renders a frame once per host frame (in the LateFrame phase) and passes the image
// through its image hooks, the screen effects placed on it. The headless host draws no scene, so
// the rendered image is the background colour; the hooks then each receive a source and a
// destination target of the camera's size and draw the one into the other (with Graphics::Blit),
// in the order they were added, each reading what the previous one wrote. The final image lands
// in the target texture, or in the camera's own screen image when there is none.
//
// World space: the camera looks along +z from its transform's position (rotation ignored) and is
// orthographic: orthographicSize world units fill half the image's height. Screen points are in
// pixels from the bottom-left, as RectTransform::ScreenRect. Main thread only.
//
//   Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(fighter->transform()->position());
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

    ~Camera() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera (in the order
    // they were enabled); null when none is enabled.
    static Camera* main();

    float orthographicSize() const { return halfHeight; }
    // Throws ArgumentOutOfRangeException unless the size is positive and finite.
    void SetOrthographicSize(float value);
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
    // How many screen pixels one world unit covers.
    float pixelsPerUnit() const { return static_cast<float>(pixelHeight()) / (2 * halfHeight); }
    // x, y in screen pixels; z is the point's distance in front of the camera, in world units.
    Platform::Vector3 WorldToScreenPoint(Platform::Vector3 world) const;
    // The inverse: z is the distance in front of the camera to place the point at.
    Platform::Vector3 ScreenToWorldPoint(Platform::Vector3 screen) const;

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
    float halfHeight = 5;
    int32_t frameHook = 0;
};

}  // namespace Engine
