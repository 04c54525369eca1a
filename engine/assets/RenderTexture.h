// A render target: an image that drawing (Graphics::Blit, cameras) writes into and ReadPixels
// reads back. Targets made with `std::make_shared` are shared objects (see Texture2D.h);
// temporary ones come from a pool: GetTemporary hands one out and ReleaseTemporary returns it.
// One target at a time is active; Blit makes its destination the active one. Main thread only.
//
//   RenderTexture* temp = RenderTexture::GetTemporary(w, h, 0, RenderTextureFormat::Default,
//                                                     RenderTextureReadWrite::Linear);
//   Graphics::Blit(source, temp);
//   ...
//   RenderTexture::ReleaseTemporary(temp);
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Texture.h"

namespace Engine {

enum class RenderTextureFormat : int32_t { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, DefaultHDR = 9 };
enum class RenderTextureReadWrite : int32_t { Default = 0, Linear = 1, sRGB = 2 };
std::string ToString(RenderTextureFormat format);
std::string ToString(RenderTextureReadWrite readWrite);

class RenderTexture : public Texture {
public:
    // Cleared to transparent black. Raises ArgumentOutOfRangeException for a size outside 1 to
    // MaxSize.
    RenderTexture(int32_t width, int32_t height, int32_t depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;

    int32_t depth() const { return depthBits; }
    RenderTextureFormat format() const { return targetFormat; }
    RenderTextureReadWrite readWrite() const { return targetReadWrite; }

    // A cleared target from the pool, reusing a released one of the same description.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    // Gives a temporary target back; the pointer must not be used afterwards. Null is ignored; a
    // target that is not an outstanding temporary one is refused with an error in the engine log.
    static void ReleaseTemporary(RenderTexture* temporary);

    // The target that drawing and ReadPixels use; null when none is (or it no longer exists).
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

private:
    int32_t depthBits;
    RenderTextureFormat targetFormat;
    RenderTextureReadWrite targetReadWrite;
};

}  // namespace Engine
