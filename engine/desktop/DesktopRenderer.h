// Draws the engine's UI tree with an SDL renderer: the canvases in their draw order, each
// graphic at its screen rectangle (the y axis flipped, since the engine counts from the bottom),
// images from their sprites' pixels or as plain colour, texts with the DejaVu font. Textures
// made from sprites and texts are cached while their sources live. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Texture2D;
namespace UI {
class Image;
class RawImage;
class Text;
class InputField;
}  // namespace UI

class DesktopRenderer {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit DesktopRenderer(SDL_Renderer* renderer);
    ~DesktopRenderer();
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // Whether the font could be opened (texts are skipped without it).
    bool hasFont() const { return fontReady; }
    // Draws the frame onto the current render target of `width` x `height` pixels.
    void Draw(int32_t width, int32_t height);

    static constexpr Color kBackground{0.08f, 0.08f, 0.1f, 1};

private:
    SDL_FRect Flip(Rect screenRect) const;
    void FillRect(Rect screenRect, Color color);
    void Tint(SDL_Texture* texture, Color color);
    void Blit(SDL_Texture* texture, int32_t textureHeight, Rect source, Rect screenRect, Color color);
    void DrawImage(const UI::Image& image, const UI::Graphic::DrawState& state);
    void DrawRawImage(const UI::RawImage& raw, const UI::Graphic::DrawState& state);
    void DrawText(const UI::Text& text, const UI::Graphic::DrawState& state);
    void DrawCaret(const UI::InputField& field);
    TTF_Font* Font(int32_t size);
    SDL_Texture* TextureOf(const std::shared_ptr<Texture2D>& texture);
    SDL_Texture* TextTexture(const std::string& text, int32_t size);
    void ForgetDeadTextures();

    SDL_Renderer* renderer;
    int32_t height = 0;
    bool fontReady = false;
    std::map<int32_t, TTF_Font*> fonts;
    struct CachedTexture {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Texture2D*, CachedTexture> textures;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int32_t width = 0, height = 0;
        int32_t lastUsed = 0;
    };
    std::map<std::pair<std::string, int32_t>, CachedText> texts;
    int32_t frameCounter = 0;
};

}  // namespace Engine
