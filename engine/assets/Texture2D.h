// A texture made at run time or loaded from image bytes. Pixels are RGBA8, row 0 at the bottom.
//
// Ownership: textures, sprites, render targets and materials made at run time are shared objects
// (std::shared_ptr) owned by whoever holds them, and freed with the last holder; Destroy does not
// apply to them. Engine::Ref<Texture2D> still reads null once such a texture is gone.
//
// CPU access (GetPixels, SetPixels, ReadPixels, Resize, EncodeToPNG) needs a readable texture;
// Apply(false, true) makes it no longer readable, as uploading without keeping a CPU copy does.
// The compressed formats (DXT, PVRTC, ETC, ASTC) cannot be read by the CPU at all (writing them is
// allowed: the pixels are kept as RGBA8 whatever the format says); drawing them (Graphics::Blit
// into a RenderTexture, then ReadPixels) gives a readable copy. Main thread only.
//
//   auto texture = std::make_shared<Engine::Texture2D>(4, 2);
//   texture->SetPixels(colours);
//   texture->Apply();
//   std::vector<uint8_t> png = texture->EncodeToPNG();
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace Engine {

enum class TextureFormat : int32_t {
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    DXT1 = 10,
    DXT5 = 12,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ETC2_RGBA8 = 47,
    ASTC_4x4 = 48,
};
std::string ToString(TextureFormat format);
// Whether the CPU cannot read pixels of the format.
bool IsCompressed(TextureFormat format);

class Texture2D : public Texture {
public:
    // A texture of transparent black (opaque black for formats without alpha). Raises
    // ArgumentOutOfRangeException for a size outside 1 to MaxSize.
    Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return textureFormat; }
    std::string formatName() const { return ToString(textureFormat); }
    bool isReadable() const { return readable; }

    // Reading raises InvalidOperationException for an unreadable or compressed texture; a block
    // outside the texture raises ArgumentOutOfRangeException.
    std::vector<Platform::Color> GetPixels() const;
    std::vector<Platform::Color> GetPixels(int32_t x, int32_t y, int32_t blockWidth,
                                           int32_t blockHeight) const;
    std::vector<Platform::Color32> GetPixels32() const;
    // The pixel at (x, y), the coordinates clamped to the texture.
    Platform::Color GetPixel(int32_t x, int32_t y) const;

    // Writing raises InvalidOperationException for an unreadable texture and ArgumentException when
    // the colours do not fill the texture or block exactly. Formats without alpha store it as 1.
    void SetPixels(const std::vector<Platform::Color>& colors);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                   const std::vector<Platform::Color>& colors);
    void SetPixels32(const std::vector<Platform::Color32>& colors);
    // Ignored outside the texture.
    void SetPixel(int32_t x, int32_t y, Platform::Color color);

    // Uploads the pixels; with `makeNoLongerReadable` the CPU copy is given up for good.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Copies the `source` area of the active render target into this texture at (destX, destY).
    // Raises InvalidOperationException when no target is active or the texture is unreadable, and
    // ArgumentOutOfRangeException when either area reaches outside its image.
    void ReadPixels(Platform::Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps = true);

    // Resizes in place, resampling the content to the new size (see Texture::Resample). Raises
    // InvalidOperationException for an unreadable or compressed texture.
    void Resize(int32_t width, int32_t height);

    // Replaces size and content with a decoded PNG; the texture becomes a readable RGBA32 one
    // (unless `markNonReadable`). False, with the texture unchanged, when the bytes are not a sound
    // PNG within Png::Limits.
    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
    // The PNG encoding; empty (with an error in the engine log) for an unreadable or compressed
    // texture.
    std::vector<uint8_t> EncodeToPNG() const;

private:
    void RequireCpuAccess(const char* operation) const;
    void CheckBlock(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const;
    Platform::Color32 Stored(Platform::Color32 color) const;

    TextureFormat textureFormat;
    bool readable = true;
    bool hasAlpha = true;
};

}  // namespace Engine
