/*
 * Draws one image into another: the short overload forwards to the long one, which checks its
 * arguments, makes the destination active, then either runs the shader's program or resamples the
 * pixels.
 */
#include "engine/assets/Graphics.h"

#include "platform/core/Exceptions.h"

namespace Engine {

void Graphics::Blit(const Texture* source, RenderTexture* dest) {
    Blit(source, dest, nullptr);
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material) {
    if (!source) throw Platform::ArgumentNullException("source");
    if (!dest) throw Platform::ArgumentNullException("dest");
    // Done before drawing, so a program that asks for the active target gets `dest`.
    RenderTexture::SetActive(dest);
    if (material && material->shader()->program()) {
        material->shader()->program()(*material, *source, *dest);
        return;
    }
    dest->pixels =
        Texture::Resample(source->pixels, source->width(), source->height(), dest->width(), dest->height());
}

}  // namespace Engine
