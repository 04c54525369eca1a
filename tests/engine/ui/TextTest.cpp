// The fixed text metric model: wrapping, preferred size, best fit and line placement.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

TEST(TextMetrics, WrapsAtTheLastBlankThatFits) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Font size 10: 5 pixels a character.
    const Case cases[] = {
        {"", 50, {""}},
        {"hello world", 0, {"hello world"}},      // no width: no wrapping
        {"hello world", 55, {"hello world"}},     // exactly fits
        {"hello world", 50, {"hello", "world"}},  // the overflowing blank is dropped
        {"hello big world", 45, {"hello big", "world"}},
        {"abcdefghij", 25, {"abcde", "fghij"}},   // a word wider than the line breaks
        {"one\ntwo\n", 100, {"one", "two", ""}},  // a trailing break starts an empty line
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         10,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},  // never splits UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMetrics::Wrap(c.text, 10, c.width), c.lines);
    }
    EXPECT_FLOAT_EQ(TextMetrics::Width("\xC3\xA9t\xC3\xA9", 20), 30);
    EXPECT_FLOAT_EQ(TextMetrics::LineHeight(20, 1.5f), 34.5f);
}

TEST(Text, PreferredHeightCountsWrappedLinesAtTheCurrentWidth) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto& text = UiDriver::CreateBox("Label", canvas, {0, 0, 100, 10})->AddComponent<Text>();
    text.SetFontSize(20);  // 10 pixels a character, 23 a line
    text.SetText("");
    EXPECT_FLOAT_EQ(text.preferredHeight(), 23);  // an empty text still takes a line
    text.SetText("first line\nsecond line that wraps");
    text.SetLineSpacing(1.5f);
    // "first line" | "second" "line that" "wraps" at 10 characters a line.
    EXPECT_FLOAT_EQ(text.preferredHeight(), 4 * 34.5f);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 220);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 2 * 34.5f);
}

TEST(Text, BestFitTakesTheLargestSizeThatFits) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto& text = UiDriver::CreateBox("Label", canvas, {0, 0, 100, 30})->AddComponent<Text>();
    text.SetText("0123456789");
    text.SetFontSize(40);
    EXPECT_EQ(text.resolvedFontSize(), 40);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(10);
    text.SetResizeTextMaxSize(40);
    // Ten characters on one line of 100 need size 20 or less (23 high fits in 30); at 21 and
    // above they wrap onto two lines that are too high.
    EXPECT_EQ(text.resolvedFontSize(), 20);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 2 * 46);  // at fontSize 40 ("01234" "56789"), not the fitted size
    text.SetText(std::string(200, 'x'));
    EXPECT_EQ(text.resolvedFontSize(), 10);  // nothing fits: the min size
}

TEST(Text, LayoutPlacesLinesByAlignmentAndTruncatesBelowTheRectangle) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto& text = UiDriver::CreateBox("Label", canvas, {100, 200, 100, 50})->AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("ab\ncdef\ngh");
    auto layout = text.ComputeLayout();
    ASSERT_EQ(layout.lines.size(), 2u);  // the third line would end below the rectangle
    EXPECT_EQ(layout.lines[0].text, "ab");
    EXPECT_EQ(layout.lines[0].rect, (Rect{100, 250 - 23, 20, 23}));
    text.SetAlignment(TextAnchor::LowerRight);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    layout = text.ComputeLayout();
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[2].rect, (Rect{180, 200, 20, 23}));
    EXPECT_EQ(layout.lines[1].rect, (Rect{160, 223, 40, 23}));
    text.SetText("");
    EXPECT_TRUE(text.ComputeLayout().lines.empty());
}
