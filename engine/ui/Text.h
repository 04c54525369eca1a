// A graphic that draws a text in its rectangle, and reports its preferred size to layouts.
//
// Text metrics are a fixed model, the same headless and on the desktop, so that layout and tests
// never depend on a font file: every character (code point) advances 0.5 x the font size, a line
// is 1.15 x the font size x the line spacing high, and wrapping breaks lines at the last blank
// that fits (a word wider than the line is broken between characters). A trailing line break
// starts one more (empty) line, and an empty text still takes one line of height. The desktop
// layer draws each line of Layout() with a real font in the line's rectangle.
// Main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine::UI {

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

namespace TextMetrics {
inline constexpr float kAdvancePerSize = 0.5f;
inline constexpr float kLineHeightPerSize = 1.15f;
float GlyphAdvance(int32_t fontSize);
float LineHeight(int32_t fontSize, float lineSpacing);
// Code points in UTF-8 text (a broken sequence counts one per byte).
size_t CharacterCount(std::string_view text);
float Width(std::string_view text, int32_t fontSize);
// The lines of `text` (split at '\n', then wrapped at `maxWidth` when it is above 0).
std::vector<std::string> Wrap(std::string_view text, int32_t fontSize, float maxWidth);
}  // namespace TextMetrics

class Text : public Graphic, public ILayoutElement {
    ENGINE_CLONEABLE(Text)
public:
    struct Line {
        std::string text;
        Rect rect;  // on screen, pixels from the bottom-left
    };
    struct Layout {
        int32_t fontSize = 0;  // after best fit
        float lineHeight = 0;
        std::vector<Line> lines;
    };

    Text();
    ILayoutElement* AsLayoutElement() override { return this; }

    const std::string& text() const { return value; }
    void SetText(std::string v) { value = std::move(v); }
    int32_t fontSize() const { return size; }
    void SetFontSize(int32_t v) { size = std::max(0, v); }
    TextAnchor alignment() const { return align; }
    void SetAlignment(TextAnchor v) { align = v; }
    float lineSpacing() const { return spacing; }
    void SetLineSpacing(float v) { spacing = v; }
    bool resizeTextForBestFit() const { return bestFit; }
    void SetResizeTextForBestFit(bool v) { bestFit = v; }
    int32_t resizeTextMinSize() const { return bestFitMin; }
    void SetResizeTextMinSize(int32_t v) { bestFitMin = std::max(0, v); }
    int32_t resizeTextMaxSize() const { return bestFitMax; }
    void SetResizeTextMaxSize(int32_t v) { bestFitMax = std::max(0, v); }
    HorizontalWrapMode horizontalOverflow() const { return hWrap; }
    void SetHorizontalOverflow(HorizontalWrapMode v) { hWrap = v; }
    VerticalWrapMode verticalOverflow() const { return vWrap; }
    void SetVerticalOverflow(VerticalWrapMode v) { vWrap = v; }

    // The font size drawn: fontSize, or with best fit the largest size in the min..max range
    // whose text fits the rectangle (the min size when none does).
    int32_t resolvedFontSize() const;
    // The lines as drawn, placed by the alignment; lines below the rectangle are dropped when
    // the vertical overflow truncates.
    Layout ComputeLayout() const;

    // ILayoutElement: the widest line unwrapped, and the height of the lines wrapped at the
    // current width, at fontSize (best fit does not change the preferred size).
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

private:
    float WrapWidth(float rectWidth) const;
    bool Fits(int32_t fontSize, Vector2 box) const;

    std::string value;
    int32_t size = 14;
    TextAnchor align = TextAnchor::UpperLeft;
    float spacing = 1;
    bool bestFit = false;
    int32_t bestFitMin = 10;
    int32_t bestFitMax = 40;
    HorizontalWrapMode hWrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap = VerticalWrapMode::Truncate;
};

}  // namespace Engine::UI
