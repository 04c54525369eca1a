#include "engine/desktop/DesktopRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
constexpr size_t kMaxCachedTexts = 512;

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

DesktopRenderer::DesktopRenderer(SDL_Renderer* r) : renderer(r) {
    if (TTF_WasInit()) {
        if (TTF_Font* probe = TTF_OpenFont(kFontPath, 14)) {
            fonts[14] = probe;
            fontReady = true;
        } else {
            Debug::LogWarning(std::string("Cannot open the font ") + kFontPath + ": " + TTF_GetError());
        }
    }
}

DesktopRenderer::~DesktopRenderer() {
    for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textures) SDL_DestroyTexture(t.texture);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
}

TTF_Font* DesktopRenderer::Font(int32_t size) {
    if (!fontReady) return nullptr;
    size = std::clamp(size, 1, 300);
    if (auto it = fonts.find(size); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, size);
    fonts[size] = font;
    return font;
}

void DesktopRenderer::FillRect(Rect r, Color c) {
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_FRect dst{r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
    SDL_RenderFillRectF(renderer, &dst);
}

void DesktopRenderer::ForgetDeadTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// The texture's pixels as an SDL texture (rows flipped: the engine keeps row 0 at the bottom);
// null for a texture the CPU cannot read.
SDL_Texture* DesktopRenderer::TextureOf(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    if (auto it = textures.find(texture.get()); it != textures.end() && !it->second.source.expired())
        return it->second.texture;
    if (!texture->isReadable() || IsCompressed(texture->format())) return nullptr;
    const int32_t w = texture->width(), h = texture->height();
    const auto pixels = texture->GetPixels32();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            uint8_t* out = &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
        }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (auto it = textures.find(texture.get()); it != textures.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures.erase(it);
    }
    textures[texture.get()] = {texture, t};
    return t;
}

// White text, tinted when drawn; the cache drops the longest unused texts once it is full.
SDL_Texture* DesktopRenderer::TextTexture(const std::string& text, int32_t size) {
    auto key = std::make_pair(text, size);
    if (auto it = texts.find(key); it != texts.end()) {
        it->second.lastUsed = frameCounter;
        return it->second.texture;
    }
    TTF_Font* font = Font(size);
    if (!font || text.empty()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    CachedText cached{t, surface->w, surface->h, frameCounter};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    if (texts.size() >= kMaxCachedTexts) {
        auto oldest = std::min_element(texts.begin(), texts.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        SDL_DestroyTexture(oldest->second.texture);
        texts.erase(oldest);
    }
    texts[key] = cached;
    return t;
}

void DesktopRenderer::Draw(int32_t w, int32_t h) {
    ++frameCounter;
    height = h;
    ForgetDeadTextures();
    SDL_SetRenderDrawColor(renderer, Channel(kBackground.r), Channel(kBackground.g), Channel(kBackground.b), 255);
    SDL_RenderClear(renderer);
    (void)w;
}

}  // namespace Engine
