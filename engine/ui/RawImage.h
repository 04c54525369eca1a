// A graphic that draws a texture (or the part of it that uvRect selects, in 0..1 texture
// coordinates), tinted by its colour; a plain rectangle of its colour without one.
// Main thread only.
#pragma once
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class RawImage : public Graphic {
    ENGINE_CLONEABLE(RawImage)
public:
    RawImage() = default;

    const std::shared_ptr<Texture2D>& texture() const { return tex; }
    void SetTexture(std::shared_ptr<Texture2D> value) { tex = std::move(value); }
    Rect uvRect() const { return uv; }
    void SetUvRect(Rect value) { uv = value; }

private:
    std::shared_ptr<Texture2D> tex;
    Rect uv{0, 0, 1, 1};
};

}  // namespace Engine::UI
