/*
 * Makes textures from other textures, sprites, render targets and image bytes. Pixels are obtained
 * in two ways: directly through GetPixels, or by drawing into a pooled render target and reading
 * that back. The second way changes the globally active render target, so it runs inside a scope
 * object that restores the earlier one. Most functions return null for null input, while GetBytes
 * and both Rescale overloads throw. Rescale alone changes the texture it is given.
 */
#include "foundation/extensions/ImageExtensions.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/Graphics.h"
#include "engine/core/Object.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions::ImageExtensions {

namespace {

using Engine::RenderTexture;
using Engine::Texture2D;
using Platform::Rect;

Rect WholeOf(const Engine::Texture& texture) {
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}

// Makes `target` the active render target for the scope, and puts the previous one back on
// every path out.
class ActiveTarget {
public:
    // The initialiser list runs before the body, so the earlier target is saved before it is
    // replaced.
    explicit ActiveTarget(RenderTexture* target) : previous(RenderTexture::active()) {
        RenderTexture::SetActive(target);
    }
    ~ActiveTarget() { RenderTexture::SetActive(previous.get()); }
    // A copy would restore the earlier target a second time, possibly in the middle of another
    // scope.
    ActiveTarget(const ActiveTarget&) = delete;
    ActiveTarget& operator=(const ActiveTarget&) = delete;

private:
    Engine::Ref<RenderTexture> previous;
};

// Reads `rect` of the active target into a new texture.
TexturePtr ReadActive(Rect rect) {
    // The size drops fractions: a rect 10.7 wide gives a texture 10 pixels wide.
    auto copy =
        std::make_shared<Texture2D>(static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height));
    // Reads whatever target is active, so callers must hold an ActiveTarget around this function.
    copy->ReadPixels(rect, 0, 0);
    copy->Apply();
    return copy;
}

// Tries the cheapest source first: the sprite's own texture, then the GPU copy for PVRTC, then a
// CPU copy of the rect. Failures come back as null, not as exceptions from the copy steps.
TexturePtr SubGetSpecificTexture(const SpritePtr& sprite, bool canDecompress, bool /*afterSetRedable*/) {
    if (!sprite) return nullptr;
    const TexturePtr& texture = sprite->texture();
    const Rect rect = sprite->rect();
    // This hands out the sprite's own texture, not a copy, so a caller that edits the result edits
    // what the sprite shows.
    if (static_cast<int32_t>(rect.width) == texture->width()) return texture;

    // A substring test, so any format whose name contains PVRTC is matched.
    if (texture->formatName().find("PVRTC") != std::string::npos) {
        if (!canDecompress) {
            Engine::Debug::LogError("Sprite's texture '" + texture->name() + "' is compressed!");
            return nullptr;
        }
        try {
            return DecompressTexture2D(sprite);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(e.what());
            return nullptr;
        }
    }

    // Made only once the early exits are behind, so no path leaves an unused texture behind.
    try {
        const auto x = static_cast<int32_t>(rect.x), y = static_cast<int32_t>(rect.y);
        const auto w = static_cast<int32_t>(rect.width), h = static_cast<int32_t>(rect.height);
        const auto pixels = texture->GetPixels(x, y, w, h);
        auto copy = std::make_shared<Texture2D>(w, h);
        copy->SetPixels(pixels);
        copy->Apply();
        return copy;
    } catch (const std::exception&) {
        return nullptr;  // not readable by the CPU: the caller may take the GPU copy instead
    }
}

}  // namespace

TexturePtr GetSpecificTexture(const SpritePtr& sprite, bool canDecompress) {
    return SubGetSpecificTexture(sprite, canDecompress, false);
}

TexturePtr DecompressTexture2D(const TexturePtr& source) {
    if (!source) return nullptr;
    return DecompressTexture2D(source, WholeOf(*source));
}

TexturePtr DecompressTexture2D(const TexturePtr& source, Rect rect) {
    if (!source) return nullptr;
    // The active target is remembered before the draw makes the temporary one active, and the
    // temporary target goes back to the pool however the read ends.
    RenderTexture* temporary = RenderTexture::GetTemporary(source->width(), source->height(), 0,
                                                           Engine::RenderTextureFormat::Default,
                                                           Engine::RenderTextureReadWrite::Linear);
    struct Release {
        RenderTexture* target;
        ~Release() { RenderTexture::ReleaseTemporary(target); }
    } release{temporary};
    // Declared after release and therefore destroyed before it: the earlier target is active again
    // by the time the temporary one returns to the pool. Swapping the two declarations would
    // release a target that is still active.
    ActiveTarget active(temporary);
    Engine::Graphics::Blit(source.get(), temporary);
    return ReadActive(rect);
}

TexturePtr DecompressTexture2D(const SpritePtr& sprite) {
    if (!sprite) return nullptr;
    return DecompressTexture2D(sprite->texture(), sprite->rect());
}

// Ignores the sprite's rect: for a 64 x 64 sprite on a 1024 x 1024 sheet this gives the whole
// sheet, where DecompressTexture2D gives 64 x 64.
TexturePtr DecompressFullTexture2D(const SpritePtr& sprite) {
    if (!sprite) return nullptr;
    return DecompressTexture2D(sprite->texture());
}

// The render target stays the caller's; it is only made active for the read and is not released
// here.
TexturePtr GetTexture2D(RenderTexture* renderTexture) {
    if (!renderTexture) return nullptr;
    ActiveTarget active(renderTexture);
    return ReadActive(WholeOf(*renderTexture));
}

std::vector<uint8_t> GetBytes(const TexturePtr& texture) {
    if (!texture) throw Platform::ArgumentNullException("texture");
    auto bytes = texture->EncodeToPNG();
    if (bytes.empty()) throw Platform::Exception("Problem with image. Go to the Console to get details.");
    return bytes;
}

TexturePtr LoadTexture(std::span<const uint8_t> bytes) {
    // Empty input returns here without a log entry; only bytes that fail to decode are logged.
    if (bytes.empty()) return nullptr;
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        Engine::Debug::LogError("LoadTexture: the bytes are not a readable image (" +
                                std::to_string(bytes.size()) + " bytes).");
        return nullptr;
    }
    return texture;
}

TexturePtr Colorize(const TexturePtr& texture, Platform::Color c) {
    if (!texture) return nullptr;
    try {
        auto pixels = texture->GetPixels();
        // With c = (0.5, 1, 1), a pixel (0.8, 0.4, 0.2, 0.5) becomes (0.4, 0.4, 0.2, 0.5). Only
        // the local pixel array changes, not the source.
        for (auto& p : pixels) p = {c.r * p.r, c.g * p.g, c.b * p.b, p.a};
        auto tinted = std::make_shared<Texture2D>(texture->width(), texture->height());
        tinted->SetPixels(pixels);
        tinted->Apply();
        return tinted;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(e.what());
        // The result can thus be the source itself, so a caller must not assume it owns a separate
        // copy.
        return texture;
    }
}

TexturePtr Rescale(const TexturePtr& texture, int32_t width, int32_t height, RESCALE_MODE fit) {
    if (!texture) throw Platform::ArgumentNullException("texture");
    const float scaleX = static_cast<float>(width) / static_cast<float>(texture->width());
    const float scaleY = static_cast<float>(height) / static_cast<float>(texture->height());
    // For a 200 x 100 texture and a 100 x 100 box the factors are 0.5 and 1: FIT takes 0.5 and
    // gives 100 x 50, COVER takes 1 and keeps 200 x 100.
    const float scale = fit == RESCALE_MODE::COVER ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    // Both sides are computed before Resize runs, and the casts cut fractions, so a side can end
    // up a pixel short of the exact value.
    texture->Resize(static_cast<int32_t>(scale * static_cast<float>(texture->width())),
                    static_cast<int32_t>(scale * static_cast<float>(texture->height())));
    return texture;
}

// Resizes the whole texture behind the sprite, not just the sprite's rect, so anything else that
// uses that texture is affected too.
SpritePtr Rescale(const SpritePtr& sprite, int32_t width, int32_t height, RESCALE_MODE fit) {
    if (!sprite) throw Platform::ArgumentNullException("sprite");
    const TexturePtr& texture = Rescale(sprite->texture(), width, height, fit);
    // Continuing the 200 x 100 example, FIT yields an area of 100 x 50 and COVER one of 100 x 100,
    // leaving the right half of the texture out.
    const Rect area{0, 0, static_cast<float>(std::min(width, texture->width())),
                    static_cast<float>(std::min(height, texture->height()))};
    return Engine::Sprite::Create(texture, area, PIVOT);
}

}  // namespace Pelnor::Tools::Extensions::ImageExtensions
