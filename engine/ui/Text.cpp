/*
 * Breaks a string into lines and places them in the object's rectangle. Each character counts as
 * equally wide, with an advance proportional to the font size, so wrapping comes down to a
 * character limit per line. ComputeLayout picks the font size, wraps, drops lines that don't fit
 * when truncating, aligns the rest and scales them to the screen. Best fit and the preferred sizes
 * use the same Wrap function, so their line breaks follow the same rules.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine::UI {

namespace {
constexpr float kFitSlack = 1e-3f;  // float noise when a line is exactly as wide as the box

// Length of the UTF-8 sequence that starts with byte `b` (1 for a stray byte).
size_t SequenceLength(unsigned char b) {
    // The high bits of the first byte give the length: 0xE2 & 0xF0 is 0xE0, so 3 bytes. The result
    // is at least 1, which keeps the callers' loops moving.
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Breaks one paragraph (no '\n') into lines at most `maxChars` characters wide.
void WrapParagraph(std::string_view text, size_t maxChars, std::vector<std::string>& out) {
    // With a limit of 5, "the cat sat" fills "the c" before "a" overflows. The line is cut at the
    // blank, "the" is emitted and "c" starts the next line, giving "the", "cat", "sat".
    std::string line;
    size_t lineChars = 0;
    size_t lastBlank = std::string::npos;  // byte offset of the last blank in `line`
    size_t charsBeforeBlank = 0;
    size_t i = 0;
    while (i < text.size()) {
        // A sequence cut off at the end of the text is shortened to the bytes that are left.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string_view ch = text.substr(i, n);
        i += n;
        if (lineChars + 1 <= maxChars) {
            if (ch == " ") {
                lastBlank = line.size();
                charsBeforeBlank = lineChars;
            }
            line.append(ch);
            ++lineChars;
            continue;
        }
        if (ch == " ") {  // the blank that overflows ends the line and is dropped
            out.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            line.clear();
            lineChars = 0;
            lastBlank = std::string::npos;
            continue;
        }
        if (lastBlank != std::string::npos) {
            std::string rest = line.substr(lastBlank + 1);
            // Offsets count bytes and the limit counts characters, so both are tracked; the 1 is
            // the blank itself, which is dropped.
            size_t restChars = lineChars - charsBeforeBlank - 1;
            line.resize(lastBlank);
            out.push_back(std::move(line));
            line = std::move(rest);
            lineChars = restChars;
        } else if (lineChars > 0) {
            // A word longer than the line has no blank to break at and is split: "abcdef" with a
            // limit of 4 gives "abcd" and "ef".
            out.push_back(std::move(line));
            line.clear();
            lineChars = 0;
        }
        // The carried-over part began after the last blank, so it holds none.
        lastBlank = std::string::npos;
        line.append(ch);
        ++lineChars;
    }
    // Pushed even when empty, so an empty paragraph still takes up a line.
    out.push_back(std::move(line));
}
}  // namespace

namespace TextMetrics {
float GlyphAdvance(int32_t fontSize) {
    return kAdvancePerSize * static_cast<float>(fontSize);
}
float LineHeight(int32_t fontSize, float lineSpacing) {
    return kLineHeightPerSize * static_cast<float>(fontSize) * lineSpacing;
}
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) i += SequenceLength(static_cast<unsigned char>(text[i]));
    return count;
}
float Width(std::string_view text, int32_t fontSize) {
    return static_cast<float>(CharacterCount(text)) * GlyphAdvance(fontSize);
}
std::vector<std::string> Wrap(std::string_view text, int32_t fontSize, float maxWidth) {
    std::vector<std::string> out;
    float advance = GlyphAdvance(fontSize);
    // A width of 0 or less means no limit; preferredWidth relies on this.
    bool wrap = maxWidth > 0 && advance > 0;
    // The slack absorbs rounding: with advance 8 and width 39.9996, plain division would floor to
    // 4 characters instead of 5. At least one character goes on each line, however narrow the box.
    size_t maxChars =
        wrap ? std::max<size_t>(1, static_cast<size_t>((maxWidth + kFitSlack) / advance)) : SIZE_MAX;
    size_t start = 0;
    for (;;) {
        // Newlines always break, wrapped or not: "a\n\nb" gives three lines, and a trailing
        // newline adds an empty one.
        size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (wrap)
            WrapParagraph(paragraph, maxChars, out);
        else
            out.emplace_back(paragraph);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}
}  // namespace TextMetrics

Text::Text() {
    SetColor({50.0f / 255, 50.0f / 255, 50.0f / 255, 1});
}

// A zero-width wrapping box would break after every character; it is taken as unbounded.
float Text::WrapWidth(float rectWidth) const {
    return hWrap == HorizontalWrapMode::Wrap ? std::max(rectWidth, 0.0f) : 0.0f;
}

bool Text::Fits(int32_t fontSize, Vector2 box) const {
    auto lines = TextMetrics::Wrap(value, fontSize, WrapWidth(box.x));
    if (static_cast<float>(lines.size()) * TextMetrics::LineHeight(fontSize, spacing) > box.y + kFitSlack)
        return false;
    // Wrapped lines were already broken to the box width, so only unwrapped ones are measured
    // here.
    if (hWrap == HorizontalWrapMode::Overflow)
        for (const auto& l : lines)
            if (TextMetrics::Width(l, fontSize) > box.x + kFitSlack) return false;
    return true;
}

int32_t Text::resolvedFontSize() const {
    if (!bestFit) return size;
    auto* rt = rectTransform();
    Vector2 box = rt ? rt->rect().size() : Vector2{};
    // Tries sizes from the largest down, wrapping the whole text each time. The minimum is
    // returned untested, so text may still exceed the box at that size.
    for (int32_t s = bestFitMax; s > bestFitMin; --s)
        if (Fits(s, box)) return s;
    return bestFitMin;
}

Text::Layout Text::ComputeLayout() const {
    Layout layout;
    auto* rt = rectTransform();
    if (!rt) return layout;
    Rect box = rt->ScreenRect();
    Vector2 localSize = rt->rect().size();
    // Wrapping is decided in the rectangle's own units; scale only moves the drawn lines.
    float scaleX = localSize.x != 0 ? box.width / localSize.x : 1;
    float scaleY = localSize.y != 0 ? box.height / localSize.y : 1;
    layout.fontSize = resolvedFontSize();
    layout.lineHeight = TextMetrics::LineHeight(layout.fontSize, spacing);
    // Wrap would return one empty line for an empty string; the font size and line height are
    // still reported.
    if (value.empty()) return layout;
    auto lines = TextMetrics::Wrap(value, layout.fontSize, WrapWidth(localSize.x));
    size_t count = lines.size();
    if (vWrap == VerticalWrapMode::Truncate && layout.lineHeight > 0) {
        // Only whole lines count: height 50 with line height 20 keeps 2.
        auto fit = static_cast<size_t>((localSize.y + kFitSlack) / layout.lineHeight);
        count = std::min(count, fit);
    }
    // The remainder picks the column and the quotient the row: value 5 gives column 1 and row 0.5,
    // the right edge at middle height.
    int32_t a = static_cast<int32_t>(align);
    float column = static_cast<float>(a % 3) * 0.5f, row = static_cast<float>(a / 3) * 0.5f;
    float total = static_cast<float>(count) * layout.lineHeight;
    // Height 100 with two lines of 20 in the middle row gives 100 - 60 * 0.5 = 70, so the lines
    // sit at 50 and 30. In the top row, text that is too tall spills out below.
    float top = localSize.y - (localSize.y - total) * row;  // from the rectangle's bottom, local units
    for (size_t i = 0; i < count; ++i) {
        // Measured before the string is moved into the layout below.
        float w = TextMetrics::Width(lines[i], layout.fontSize);
        float x = (localSize.x - w) * column;
        float y = top - static_cast<float>(i + 1) * layout.lineHeight;
        layout.lines.push_back(
            {std::move(lines[i]),
             {box.x + x * scaleX, box.y + y * scaleY, w * scaleX, layout.lineHeight * scaleY}});
    }
    return layout;
}

float Text::preferredWidth() const {
    float widest = 0;
    // Uses the set font size even when best fit is on, and breaks only at newlines.
    for (const auto& l : TextMetrics::Wrap(value, size, 0))
        widest = std::max(widest, TextMetrics::Width(l, size));
    return widest;
}

float Text::preferredHeight() const {
    auto* rt = rectTransform();
    // The height depends on the current width, so the width has to be settled first; with no
    // rectangle the text isn't wrapped.
    float width = rt ? rt->rect().width : 0;
    auto lines = TextMetrics::Wrap(value, size, WrapWidth(width));
    return static_cast<float>(lines.size()) * TextMetrics::LineHeight(size, spacing);
}

}  // namespace Engine::UI
