// Draws a frame with an SDL renderer, bottom first: the main camera's background colour (a
// fixed dark one without a camera); the world through the main camera, sprite renderers in their
// draw order, then the live particles as small squares of their colour; then the canvases in
// their draw order (world-space ones under the overlay ones), each graphic at its screen
// rectangle (the y axis flipped, since the engine counts from the bottom), images from their
// sprites' pixels or as plain colour, texts with the DejaVu font. Textures made from sprites
// and texts are cached while their sources live. Main thread only.
//
// The font runs wider than the layout's text metrics, so a line may not fit its graphic: it is
// narrowed to fit when that keeps it at 4/5 of its size or more (and at 10 px or more), and is
// otherwise drawn at its size, cut at the last character that fits and ended with an ellipsis,
// so that no text shrinks out of reading.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Camera;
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

    // A text line of the last frame as drawn: its text (cut when it had to be), its size (the
    // font's pixel size times the narrowing), where it went and where it shows (within its clip),
    // in screen pixels from the bottom-left, its colour, and the graphic it came from (to tell
    // which it was; it may be gone since).
    struct DrawnText {
        std::string text;
        float size = 0;
        Rect rect;
        Rect visible;
        Color color;
        const UI::Text* source = nullptr;
    };
    static constexpr float kMinNarrowing = 0.8f;
    static constexpr float kMinTextPixels = 10;

    // Whether the font could be opened (texts are skipped without it).
    bool hasFont() const { return fontReady; }
    const std::vector<DrawnText>& drawnTexts() const { return drawn; }
    // Draws the frame onto the current render target of `width` x `height` pixels.
    void Draw(int32_t width, int32_t height);

    static constexpr Color kBackground{0.08f, 0.08f, 0.1f, 1};

private:
    SDL_FRect Flip(Rect screenRect) const;
    void FillRect(Rect screenRect, Color color);
    void Tint(SDL_Texture* texture, Color color);
    // `mirrorX`/`mirrorY` flip the image inside its rectangle.
    void Blit(SDL_Texture* texture, int32_t textureHeight, Rect source, Rect screenRect, Color color,
              bool mirrorX = false, bool mirrorY = false);
    void DrawWorld(const Camera& camera);
    void DrawCanvases();
    void DrawImage(const UI::Image& image, const UI::Graphic::DrawState& state);
    void DrawRawImage(const UI::RawImage& raw, const UI::Graphic::DrawState& state);
    void DrawText(const UI::Text& text, const UI::Graphic::DrawState& state);
    void DrawCaret(const UI::InputField& field);
    TTF_Font* Font(int32_t size);
    SDL_Texture* TextureOf(const std::shared_ptr<Texture2D>& texture);
    SDL_Texture* TextTexture(const std::string& text, int32_t size);
    // A line in `width` pixels: the text to draw and the scale of its texture.
    struct FittedLine {
        std::string text;
        float scale = 1;
    };
    const FittedLine& Fit(const std::string& text, int32_t size, float width);
    float TextWidth(const std::string& text, int32_t size);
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
    std::map<std::tuple<std::string, int32_t, int32_t>, FittedLine> fitted;  // by text, size, width
    std::vector<DrawnText> drawn;
    int32_t frameCounter = 0;
};

}  // namespace Engine
