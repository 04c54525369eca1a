// Draws a sprite in world space at its object's transform: the sprite's pivot sits at the
// transform's position, its size is the sprite's pixels over its pixels per unit, times the
// transform's scale (rotation is ignored, as in the UI). A negative scale or flipX/flipY mirrors
// the sprite about its pivot. Renderers draw in SortedRenderers() order: lowest sortingOrder
// first, equal orders in hierarchy order, so later ones cover earlier ones. Headless nothing is
// drawn; where a renderer would land on screen is ScreenRect(). Main thread only.
//
//   auto& body = fighter->AddComponent<Engine::SpriteRenderer>();
//   body.SetSprite(idleFrame);
//   Engine::Rect onScreen = body.ScreenRect();   // through Camera::main()
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Types.h"

namespace Engine {

class Camera;
class Sprite;

class SpriteRenderer : public Behaviour {
    ENGINE_CLONEABLE(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& sprite() const { return shown; }
    void SetSprite(std::shared_ptr<Sprite> value) { shown = std::move(value); }
    // Multiplies the sprite's pixels; white by default.
    Color color() const { return tint; }
    void SetColor(Color value) { tint = value; }
    bool flipX() const { return mirrorX; }
    void SetFlipX(bool value) { mirrorX = value; }
    bool flipY() const { return mirrorY; }
    void SetFlipY(bool value) { mirrorY = value; }
    int32_t sortingOrder() const { return order; }
    void SetSortingOrder(int32_t value) { order = value; }

    // The sprite's rectangle in the world's XY plane; empty at the position without a sprite.
    Rect bounds() const;
    // Where `camera` (Camera::main() when null) shows bounds(), in screen pixels from the
    // bottom-left; empty when there is no sprite or no camera.
    Rect ScreenRect(const Camera* camera = nullptr) const;
    // Whether the drawn image is mirrored: flipX (flipY) combined with the sign of the scale.
    bool mirroredX() const;
    bool mirroredY() const;

    // Active, enabled renderers with a sprite, in draw order (bottom first).
    static std::vector<SpriteRenderer*> SortedRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sprite> shown;
    Color tint = Color::white();
    bool mirrorX = false;
    bool mirrorY = false;
    int32_t order = 0;
};

}  // namespace Engine
