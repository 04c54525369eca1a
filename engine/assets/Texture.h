// Base of the engine's images: a texture (Texture2D) and a render target (RenderTexture).
// Both keep their pixels as RGBA8 in rows from the bottom up, the engine's orientation: pixel
// (0, 0) is the lower left corner. What the CPU may read is up to the kind of texture; drawing
// (Graphics::Blit) reaches every texture. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "platform/core/Math.h"

namespace Engine {

class Texture : public Object {
public:
    // The largest width or height a texture may have.
    static constexpr int32_t MaxSize = 16384;

    int32_t width() const { return textureWidth; }
    int32_t height() const { return textureHeight; }

protected:
    // Raises ArgumentOutOfRangeException for a size below 1 or above MaxSize.
    Texture(int32_t width, int32_t height, Platform::Color32 fill);
    Texture(const Texture&) = delete;

    // Replaces size and content.
    void Reinitialise(int32_t width, int32_t height, std::vector<Platform::Color32> pixels);
    std::vector<Platform::Color32>& Pixels() { return pixels; }
    const std::vector<Platform::Color32>& Pixels() const { return pixels; }
    static const std::vector<Platform::Color32>& PixelsOf(const Texture& texture) { return texture.pixels; }
    static std::vector<Platform::Color32>& PixelsOf(Texture& texture) { return texture.pixels; }
    static void CheckSize(int32_t width, int32_t height);

    // `source` (sourceWidth x sourceHeight) resampled to width x height: bilinear when enlarging,
    // averaging over the covered area when shrinking, with alpha-weighted colours so transparent
    // pixels do not bleed their colour into the result.
    static std::vector<Platform::Color32> Resample(const std::vector<Platform::Color32>& source,
                                                   int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                                                   int32_t height);

private:
    friend class Graphics;
    friend class Camera;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    std::vector<Platform::Color32> pixels;
};

}  // namespace Engine
