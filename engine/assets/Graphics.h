// Drawing between images. Main thread only.
#pragma once
#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"

namespace Engine {

class Graphics {
public:
    // Draws the whole of `source` over the whole of `dest`, resampled when the sizes differ
    // (see Texture::Resample), and makes `dest` the active target. Any texture can be drawn,
    // readable or not, compressed or not. With a material whose shader has a program, the program
    // draws instead. Raises ArgumentNullException for a null source or destination.
    static void Blit(const Texture* source, RenderTexture* dest);
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material);
};

}  // namespace Engine
