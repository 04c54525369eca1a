/*
 * Builds sprites, each sharing ownership of a texture and fixing one rectangle of it. Create is
 * the way in, and the private constructor does the checking, so a sprite that fails a check is
 * never handed out. The bounds are tested once, against the texture's size at that moment.
 */
#include "engine/assets/Sprite.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Platform::Rect rect,
                                       Platform::Vector2 pivot, float pixelsPerUnit) {
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Platform::Rect rect, Platform::Vector2 pivot,
               float pixelsPerUnit)
    : spriteTexture(std::move(texture)), spriteRect(rect), spritePivot(pivot), unitPixels(pixelsPerUnit) {
    // Tests the member, because the parameter has already been moved from.
    if (!spriteTexture) throw Platform::ArgumentNullException("texture");
    // Written so that NaN fails every comparison and is refused.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= static_cast<float>(spriteTexture->width()) &&
                        rect.y + rect.height <= static_cast<float>(spriteTexture->height());
    if (!inside)
        throw Platform::ArgumentOutOfRangeException("rect",
                                                    "The sprite's rectangle must lie within its texture of " +
                                                        std::to_string(spriteTexture->width()) + " x " +
                                                        std::to_string(spriteTexture->height()) + " pixels.");
    // Infinity passes the first test and is caught by isfinite.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        throw Platform::ArgumentOutOfRangeException("pixelsPerUnit");
    // Pivots outside 0 to 1 are accepted.
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        throw Platform::ArgumentOutOfRangeException("pivot");
    SetName(spriteTexture->name());
}

}  // namespace Engine
