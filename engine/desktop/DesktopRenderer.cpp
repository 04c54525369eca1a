/*
 * Draws one frame per call of Draw, which sets the height that Flip needs, clears the target and
 * then lets DrawWorld and DrawCanvases paint from back to front. Pictures pass through TextureOf
 * and Blit; text lines are shortened or narrowed by Fit, then rendered and cached by TextTexture.
 * Where a picture has no usable texture, its rectangle is filled with its colour instead. The
 * frame counter ages the cached texts and also blinks the caret. The cached textures belong to the
 * SDL renderer, so this object must be destroyed before it.
 */
#include "engine/desktop/DesktopRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Camera.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/log/Debug.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// Bounds two caches in different ways: a full text cache drops one entry for each new one, while a
// full cache of fitted lines is emptied at once.
constexpr size_t kMaxCachedTexts = 512;
constexpr float kMinParticlePixels = 2;  // a particle stays visible however far the camera zooms out

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// SDL_ttf must already be started here: the test is made once, and without it fontReady stays
// false and no text is drawn. The font opened as a probe is kept as the entry for size 14.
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

// Needs the SDL renderer and SDL_ttf still running, so the owner destroys this object before it
// shuts either down.
DesktopRenderer::~DesktopRenderer() {
    for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textures) SDL_DestroyTexture(t.texture);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
}

TTF_Font* DesktopRenderer::Font(int32_t size) {
    if (!fontReady) return nullptr;
    // The limits apply to the font itself: a request for 400 gets the font opened at 300, and 0
    // gets size 1.
    size = std::clamp(size, 1, 300);
    if (auto it = fonts.find(size); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, size);
    // A failed open is stored as null too, so the file is not tried again at this size for each
    // text.
    fonts[size] = font;
    return font;
}

void DesktopRenderer::FillRect(Rect r, Color c) {
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    const SDL_FRect dst = Flip(r);
    SDL_RenderFillRectF(renderer, &dst);
}

// The cache holds its sources weakly, so it never keeps a Texture2D alive; once a source is gone
// its SDL copy is freed at the start of the next frame.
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
    // The key is a bare address, which a new texture may receive after an old one has died. The
    // expiry test keeps the dead texture's pixels from being shown for the new one.
    if (auto it = textures.find(texture.get()); it != textures.end() && !it->second.source.expired())
        return it->second.texture;
    if (!texture->isReadable() || IsCompressed(texture->format())) return nullptr;
    const int32_t w = texture->width(), h = texture->height();
    const auto pixels = texture->GetPixels32();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // With h = 4, engine row 0 is written to row 3 of the buffer and row 3 to row 0, so
            // SDL gets the top row first.
            uint8_t* out =
                &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
        }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A live entry was returned above, so one found here belongs to a dead texture that had the
    // same address. It is freed before its place is taken, or its SDL texture would leak.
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
        // Marks the text as used in this frame, which keeps it away from the eviction below.
        it->second.lastUsed = frameCounter;
        return it->second.texture;
    }
    TTF_Font* font = Font(size);
    if (!font || text.empty()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    // The measures are copied from the surface before it is freed; DrawText needs them to place
    // the line.
    CachedText cached{t, surface->w, surface->h, frameCounter};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    // A narrowed line keeps every row of its glyphs.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Room is made before the new text goes in, so the map stays at 512 entries or fewer and the
    // newcomer can't be its own victim. The scan over all entries runs just when a new text meets
    // a full cache.
    if (texts.size() >= kMaxCachedTexts) {
        auto oldest = std::min_element(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        SDL_DestroyTexture(oldest->second.texture);
        texts.erase(oldest);
    }
    texts[key] = cached;
    return t;
}

// Turns a rectangle counted from the bottom into SDL's, counted from the top: on a target 100
// high, y = 10 with height 20 becomes 100 - 10 - 20 = 70. The height is the one passed to the
// current Draw.
SDL_FRect DesktopRenderer::Flip(Rect r) const {
    return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

// SDL keeps these factors on the texture, and one texture may serve several graphics, so they are
// set again before each copy.
void DesktopRenderer::Tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

// `source` is in texture pixels from the lower left, as sprites and uv rectangles count.
void DesktopRenderer::Blit(SDL_Texture* texture, int32_t textureHeight, Rect source, Rect screenRect,
                           Color color, bool mirrorX, bool mirrorY) {
    Tint(texture, color);
    // The source is turned over as well, because TextureOf stored the top row first: in a texture
    // 64 high, a sprite at y = 0 with height 16 is read from row 48.
    const SDL_Rect src{static_cast<int>(source.x),
                       static_cast<int>(static_cast<float>(textureHeight) - source.y - source.height),
                       static_cast<int>(source.width), static_cast<int>(source.height)};
    const SDL_FRect dst = Flip(screenRect);
    if (!mirrorX && !mirrorY) {
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        return;
    }
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void DesktopRenderer::DrawImage(const UI::Image& image, const UI::Graphic::DrawState& state) {
    const auto& sprite = image.sprite();
    SDL_Texture* t = sprite ? TextureOf(sprite->texture()) : nullptr;
    // Without a sprite, or with a texture the CPU can't read, the image becomes a plain rectangle
    // in its colour.
    if (!t) return FillRect(state.rect, state.color);
    Blit(t, sprite->texture()->height(), sprite->rect(), state.rect, state.color);
}

void DesktopRenderer::DrawRawImage(const UI::RawImage& raw, const UI::Graphic::DrawState& state) {
    const auto& texture = raw.texture();
    SDL_Texture* t = TextureOf(texture);
    if (!t) return FillRect(state.rect, state.color);
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const Rect uv = raw.uvRect();
    // The uv rectangle counts in fractions of the texture and Blit in pixels: on a texture 128
    // wide, uv.x = 0.5 starts at pixel 64.
    Blit(t, texture->height(), Rect{uv.x * w, uv.y * h, uv.width * w, uv.height * h}, state.rect,
         state.color);
}

// Returns 0 for an empty text, a missing font or a failed measurement. Fit takes 0 as a line that
// needs no change.
float DesktopRenderer::TextWidth(const std::string& text, int32_t size) {
    int w = 0, h = 0;
    TTF_Font* font = Font(size);
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Returns a reference into the cache, which lasts until a later call finds the cache full and
// clears it; DrawText therefore keeps a copy. The width is floored in the key, so changes below a
// pixel add no entries.
const DesktopRenderer::FittedLine& DesktopRenderer::Fit(const std::string& text, int32_t size, float width) {
    const auto key = std::make_tuple(text, size, static_cast<int32_t>(std::floor(width)));
    if (auto it = fitted.find(key); it != fitted.end()) return it->second;
    if (fitted.size() >= kMaxCachedTexts) fitted.clear();
    FittedLine& line = fitted[key];
    line.text = text;
    const float full = TextWidth(text, size);
    if (full <= width || full <= 0) return line;
    const float pixels = static_cast<float>(size);
    // The smallest size allowed: for 20 px it is 16 (4/5), for 12 px it is 10 rather than 9.6, and
    // for 8 px it is 8, so a text that small is cut and never narrowed.
    const float smallest = std::max(pixels * kMinNarrowing, std::min(pixels, kMinTextPixels));
    if (pixels * width / full >= smallest) {
        line.scale = width / full;
        return line;
    }
    // The longest start, cut between characters (never inside one), that fits with the ellipsis.
    static const std::string kEllipsis = "\u2026";
    // Byte offsets where the second and later characters begin. UTF-8 continuation bytes have the
    // form 10xxxxxx and are passed over: in "aéb" the offsets are 1 and 3, so cuts[n - 1] is the
    // length in bytes of the first n characters.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
    auto withEllipsis = [&](size_t n) {
        std::string start = text.substr(0, n == 0 ? 0 : cuts[n - 1]);
        while (!start.empty() && start.back() == ' ') start.pop_back();
        return start + kEllipsis;
    };
    size_t low = 0, high = cuts.size();  // withEllipsis(low) fits (or nothing does)
    while (low < high) {
        // Rounds up so that low = mid makes progress: with low 0 and high 1, rounding down would
        // give 0 again and the loop would not end.
        const size_t mid = (low + high + 1) / 2;
        if (TextWidth(withEllipsis(mid), size) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // When not even the bare ellipsis fits, the line becomes empty; TextTexture then returns null
    // and DrawText skips it.
    line.text = TextWidth(withEllipsis(low), size) <= width ? withEllipsis(low) : std::string();
    return line;
}

// Each line of the text's layout, in a real font: placed in the line's rectangle by the
// alignment, and fitted to the graphic's width (see the header).
void DesktopRenderer::DrawText(const UI::Text& text, const UI::Graphic::DrawState& state) {
    const auto layout = text.ComputeLayout();
    // The remainder by three drops the vertical part of the alignment: 4 gives column 1 and 5
    // gives column 2.
    const int32_t column = static_cast<int32_t>(text.alignment()) % 3;  // left, centre, right
    for (const auto& line : layout.lines) {
        // A scaled canvas (one in world space) shows its text at the size its lines have on screen.
        const float scale = layout.lineHeight > 0 ? line.rect.height / layout.lineHeight : 1;
        const int32_t pixels =
            std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(layout.fontSize) * scale)));
        const FittedLine fit = Fit(line.text, pixels, state.rect.width);
        SDL_Texture* t = TextTexture(fit.text, pixels);
        if (!t) continue;
        // The entry exists, since TextTexture has just found or stored it under this key. Another
        // TextTexture call could evict it, so its measures are used at once.
        const CachedText& cached = texts[{fit.text, pixels}];
        const float w = static_cast<float>(cached.width) * fit.scale;
        const float h = static_cast<float>(cached.height) * fit.scale;
        float x = line.rect.x;
        if (column == 1) x = line.rect.center().x - w / 2;
        if (column == 2) x = line.rect.xMax() - w;
        // The rendered glyphs may be taller or lower than the layout's line, so they are centred
        // on it.
        const float y = line.rect.center().y - h / 2;
        Tint(t, state.color);
        const Rect at{x, y, w, h};
        const SDL_FRect dst = Flip(at);
        SDL_RenderCopyF(renderer, t, nullptr, &dst);
        Rect visible = at;
        if (state.clipped) {
            // Overlap of line and clip: the larger of the lower edges, the smaller of the upper
            // ones. With no overlap a side comes out zero or negative, and the line is left out of
            // the list below.
            const float x0 = std::max(at.x, state.clip.x), y0 = std::max(at.y, state.clip.y);
            visible = {x0, y0, std::min(at.xMax(), state.clip.xMax()) - x0,
                       std::min(at.yMax(), state.clip.yMax()) - y0};
        }
        if (visible.width > 0 && visible.height > 0)
            drawn.push_back(
                {fit.text, static_cast<float>(pixels) * fit.scale, at, visible, state.color, &text});
    }
}

void DesktopRenderer::DrawCaret(const UI::InputField& field) {
    // Shown for 30 drawn frames and hidden for the next 30, so the blinking follows the frame rate
    // and not the clock.
    if (!field.isFocused() || (frameCounter / 30) % 2 == 1) return;
    const UI::Text* label = field.textComponent();
    if (!label || !IsAlive(label)) return;
    const auto state = label->drawState();
    const auto layout = label->ComputeLayout();
    Rect at = state.rect;
    float x = at.x;
    // A label without lines shows the caret at its left edge, in its full height; otherwise the
    // caret stands after the measured start of the first line, and no further than that line's
    // end.
    if (!layout.lines.empty()) {
        const auto& line = layout.lines.front();
        const std::string before = line.text.substr(0, std::min(field.caretPosition(), line.text.size()));
        int w = 0, h = 0;
        if (TTF_Font* font = Font(layout.fontSize); font && !before.empty())
            TTF_SizeUTF8(font, before.c_str(), &w, &h);
        x = line.rect.x + static_cast<float>(w);
        at = line.rect;
    }
    FillRect(Rect{x, at.y, 2, at.height}, state.color);
}

void DesktopRenderer::DrawWorld(const Camera& camera) {
    for (SpriteRenderer* r : SpriteRenderer::SortedRenderers()) {
        const Rect at = r->ScreenRect(&camera);
        if (at.width <= 0 || at.height <= 0 || r->color().a <= 0) continue;
        const auto& sprite = r->sprite();
        SDL_Texture* t = TextureOf(sprite->texture());
        if (!t) {
            FillRect(at, r->color());
            continue;
        }
        Blit(t, sprite->texture()->height(), sprite->rect(), at, r->color(), r->mirroredX(), r->mirroredY());
    }
    const float k = camera.pixelsPerUnit();
    for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const auto& p : system->particles()) {
            if (p.remainingLifetime <= 0 || p.color.a <= 0) continue;
            const Vector3 centre = camera.WorldToScreenPoint(p.position);
            // At 100 pixels per unit, a particle of size 0.01 would be 1 px wide and is drawn at
            // 2.
            const float side = std::max(kMinParticlePixels, p.size * k);
            FillRect(Rect{centre.x - side / 2, centre.y - side / 2, side, side}, p.color);
        }
    }
}

void DesktopRenderer::Draw(int32_t w, int32_t h) {
    // Advanced before anything is drawn, so texts used in this frame count as newer than those of
    // the last one.
    ++frameCounter;
    height = h;
    drawn.clear();
    ForgetDeadTextures();
    // DrawWorld sets no clip of its own, so one left on the target would cut the world.
    SDL_RenderSetClipRect(renderer, nullptr);
    const Camera* camera = Camera::main();
    const Color background = camera ? camera->backgroundColor() : kBackground;
    SDL_SetRenderDrawColor(renderer, Channel(background.r), Channel(background.g), Channel(background.b),
                           255);
    SDL_RenderClear(renderer);
    if (camera) DrawWorld(*camera);
    DrawCanvases();
    (void)w;
}

// A hidden or fully transparent graphic is skipped together with the caret of its input field. The
// clip stays set in SDL from one graphic to the next, which is why each one either sets its own or
// removes it, and why it is removed again at the end.
void DesktopRenderer::DrawCanvases() {
    for (UI::Canvas* canvas : UI::Canvas::SortedCanvases()) {
        for (UI::Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            const auto state = graphic->drawState();
            if (!state.visible || state.color.a <= 0) continue;
            if (state.clipped) {
                const SDL_FRect c = Flip(state.clip);
                const SDL_Rect clip{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                                    static_cast<int>(c.h)};
                SDL_RenderSetClipRect(renderer, &clip);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
            // A graphic of none of these three types is drawn as a plain rectangle in its colour.
            if (auto* image = dynamic_cast<UI::Image*>(graphic))
                DrawImage(*image, state);
            else if (auto* raw = dynamic_cast<UI::RawImage*>(graphic))
                DrawRawImage(*raw, state);
            else if (auto* text = dynamic_cast<UI::Text*>(graphic))
                DrawText(*text, state);
            else
                FillRect(state.rect, state.color);
            if (auto* field = graphic->sceneObject()->GetComponent<UI::InputField>()) DrawCaret(*field);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Engine
