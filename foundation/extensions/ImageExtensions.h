// Readable copies, PNG bytes, tinted and rescaled versions of textures and sprites. The GPU copies
// draw a texture into a temporary render target and read it back, so textures the CPU cannot
// read (compressed, or uploaded without a CPU copy) still give readable pixels. Main thread only.
//
//   std::vector<uint8_t> png = ImageExtensions::GetBytes(ImageExtensions::DecompressTexture2D(texture));
//   auto readable = ImageExtensions::GetSpecificTexture(sprite, true);
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "foundation/extensions/RescaleMode.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Extensions::ImageExtensions {

// The pivot of the sprites made here: their centre.
inline constexpr Platform::Vector2 PIVOT{0.5f, 0.5f};

using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using SpritePtr = std::shared_ptr<Engine::Sprite>;

// A readable texture of the sprite's area; null for a null sprite. A sprite as wide as its texture
// gives the texture itself. A PVRTC texture is copied through the GPU with `canDecompress`, and
// refused with an error in the engine log without it; null when reading fails.
TexturePtr GetSpecificTexture(const SpritePtr& sprite, bool canDecompress);

// GPU copies: the whole texture, a rectangle of it, the sprite's rectangle, the sprite's whole
// texture; null for a null texture or sprite. The active render target is the same afterwards.
TexturePtr DecompressTexture2D(const TexturePtr& source);
TexturePtr DecompressTexture2D(const TexturePtr& source, Platform::Rect rect);
TexturePtr DecompressTexture2D(const SpritePtr& sprite);
TexturePtr DecompressFullTexture2D(const SpritePtr& sprite);

// A readable texture of the whole render target; null for null.
TexturePtr GetTexture2D(Engine::RenderTexture* renderTexture);

// The PNG encoding. Raises ArgumentNullException for a null texture and Exception("Problem with
// image. Go to the Console to get details.") when the encoder gives nothing.
std::vector<uint8_t> GetBytes(const TexturePtr& texture);

// A texture decoded from PNG bytes; null, with an error in the engine log, when they are empty or
// not an image.
TexturePtr LoadTexture(std::span<const uint8_t> bytes);

// A copy with each pixel's colour multiplied by c (its alpha kept); null for null. A texture that
// cannot be read is logged and given back unchanged.
TexturePtr Colorize(const TexturePtr& texture, Platform::Color c);

// Resizes the texture in place by one factor for both sides: the largest that fits inside
// width x height (FIT) or the smallest that covers it (COVER). Returns the same texture.
TexturePtr Rescale(const TexturePtr& texture, int32_t width, int32_t height, RESCALE_MODE fit);
// Rescales the sprite's texture, then makes a sprite over its lower-left width x height area
// (clipped to the texture when FIT left it smaller) with the pivot PIVOT.
SpritePtr Rescale(const SpritePtr& sprite, int32_t width, int32_t height, RESCALE_MODE fit);

}  // namespace Pelnor::Tools::Extensions::ImageExtensions
