// A graphic that draws a sprite tinted by its colour, or a plain rectangle of its colour when
// it has no sprite. The sprite is shared with the asset that loaded it. Main thread only.
#pragma once
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
    ENGINE_CLONEABLE(Image)
public:
    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return image; }
    void SetSprite(std::shared_ptr<Sprite> value) { image = std::move(value); }

private:
    std::shared_ptr<Sprite> image;
};

}  // namespace Engine::UI
