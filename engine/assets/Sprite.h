// A sprite: a rectangle of a texture with a pivot, the unit that images and sprite renderers
// draw. Sprites are shared objects (see Texture2D.h) and keep their texture alive. Main thread only.
//
//   auto sprite = Engine::Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f});
#pragma once
#include <memory>

#include "engine/assets/Texture2D.h"
#include "platform/core/Math.h"

namespace Engine {

class Sprite : public Object {
public:
    // Raises ArgumentNullException for a null texture and ArgumentOutOfRangeException when `rect`
    // is empty or reaches outside the texture, or pixelsPerUnit is not positive.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Platform::Rect rect,
                                          Platform::Vector2 pivot, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return spriteTexture; }
    // The area of the texture in pixels, from its lower left corner. It stays as made when the
    // texture is resized later.
    Platform::Rect rect() const { return spriteRect; }
    // The pivot as a fraction of the rectangle: (0, 0) the lower left corner, (0.5, 0.5) the centre.
    Platform::Vector2 pivot() const { return spritePivot; }
    float pixelsPerUnit() const { return unitPixels; }

private:
    Sprite(std::shared_ptr<Texture2D> texture, Platform::Rect rect, Platform::Vector2 pivot,
           float pixelsPerUnit);

    std::shared_ptr<Texture2D> spriteTexture;
    Platform::Rect spriteRect;
    Platform::Vector2 spritePivot;
    float unitPixels;
};

}  // namespace Engine
