// Every screen of a round (and the intro and home before them), drawn by the desktop renderer as
// a player would see it: a whole match is played headless and each screen's texts are checked
// in the drawn frame. A text's pixels are
// those that change when the text alone is switched off; they must be there, inside the text's
// box and the window, and stand out from what is behind them (luminance contrast of at least 3:1,
// the usual floor for large text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/duel/TimeCanvas.h"
#include "tests/app/SoftwareFrame.h"
#include "tests/game/GameTestStage.h"

namespace {

using Engine::Color32;

double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color32 p) {
    return 0.2126 * Linear(p.r) + 0.7152 * Linear(p.g) + 0.0722 * Linear(p.b);
}
double Contrast(Color32 a, Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int Difference(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Characters that leave ink (blanks do not).
int Glyphs(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

struct TextPixels {
    int count = 0;        // pixels the text changes
    int outside = 0;      // of those, outside the text's box
    double contrast = 0;  // median over the glyphs' cores
};

// The pixels `text` draws in the frame, found by drawing the frame with and without it.
TextPixels Measure(SoftwareFrame& frame, Engine::UI::Text& text) {
    frame.Draw();
    const auto with = frame.Pixels();
    text.SetEnabled(false);
    frame.Draw();
    const auto without = frame.Pixels();
    text.SetEnabled(true);

    const Engine::Rect box = text.rectTransform()->ScreenRect();
    TextPixels out;
    std::vector<std::pair<int, double>> changed;  // difference, contrast
    for (int32_t y = 0; y < frame.height(); ++y)
        for (int32_t x = 0; x < frame.width(); ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(frame.width()) + static_cast<size_t>(x);
            const int d = Difference(with[i], without[i]);
            if (d < 24) continue;  // anti-aliased fringes
            ++out.count;
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            if (cx < box.x - 1 || cx > box.xMax() + 1 || cy < box.y - 1 || cy > box.yMax() + 1) ++out.outside;
            changed.emplace_back(d, Contrast(with[i], without[i]));
        }
    if (changed.empty()) return out;
    // The cores of the glyphs: the quarter of the pixels that changed most.
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    changed.resize(std::max<size_t>(1, changed.size() / 4));
    std::vector<double> contrasts;
    contrasts.reserve(changed.size());

    for (const auto& c : changed) contrasts.push_back(c.second);
    std::nth_element(contrasts.begin(), contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 2),
                     contrasts.end());
    out.contrast = contrasts[contrasts.size() / 2];
    return out;
}

// Every active text under the screen at `path` is drawn, inside its box and the window, and
// readable; the frame is saved under the build folder for a person to look at.
void ExpectReadable(GameTestStage& g, SoftwareFrame& frame, const std::string& path,
                    std::vector<Engine::UI::Text*> extra = {}) {
    SCOPED_TRACE(path);
    auto* screen = g.ui->Find(path);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->activeInHierarchy());
    std::vector<Engine::UI::Text*> texts = screen->GetComponentsInChildren<Engine::UI::Text>(false);
    texts.insert(texts.end(), extra.begin(), extra.end());
    ASSERT_FALSE(texts.empty());
    frame.Draw();
    std::string file = path.substr(path.rfind('/') + 1);
    frame.Save(std::string(DUEL_BINARY_DIR) + "/round-screen-" + file + ".png");
    for (auto* text : texts) {
        SCOPED_TRACE("\"" + text->text() + "\"");
        const Engine::Rect box = text->rectTransform()->ScreenRect();
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.xMax(), static_cast<float>(frame.width()));
        EXPECT_LE(box.yMax(), static_cast<float>(frame.height()));
        const TextPixels p = Measure(frame, *text);
        EXPECT_GE(p.count, Glyphs(text->text()) * text->fontSize() / 2) << "the text is not drawn";
        EXPECT_EQ(p.outside, 0) << "of " << p.count << " pixels, drawn outside the text's box";
        EXPECT_GE(p.contrast, 3.0) << "the text hardly stands out from what is behind it";
    }
}

// The wipe has shrunk away, so the screen is seen as the player sees it.
bool WipeDone(GameTestStage& g) {
    auto* circle = g.ui->Find("Transition/Circle");
    return circle && circle->transform()->localScale().x <= 0;
}

std::vector<Engine::UI::Text*> Labels(GameTestStage& g) {
    std::vector<Engine::UI::Text*> out;
    for (auto* fighter : {g.game().LeftPlayer(), g.game().RightPlayer()})
        if (fighter && fighter->Label() && fighter->Label()->timeText)
            out.push_back(fighter->Label()->timeText.get());
    return out;
}

// From "go" the given player strikes after 15 frames; the result screen follows.
void StrikeAfterGo(GameTestStage& g, bool left) {
    ASSERT_TRUE(g.WaitForState(GameState::PLAYING, 6.0));
    g.host.RunFrames(14);
    g.Tap(left);
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 3.0));
}

TEST(RoundScreens, EveryRoundScreenIsDrawnReadablyInsideItsBox) {
    GameTestStage g;
    SoftwareFrame frame;
    ASSERT_TRUE(frame.ready()) << SDL_GetError();
    ASSERT_TRUE(frame.hasFont()) << "the font " << Engine::DesktopRenderer::kFontPath << " is missing";
    // The way in: the intro, and home with the sound button in both states.
    ExpectReadable(g, frame, "Screens/Intro");
    g.Click("Screens/Intro");
    ASSERT_TRUE(g.WaitFor([&] { return WipeDone(g); }, 1.0));
    ExpectReadable(g, frame, "Screens/Home");
    g.Click("Screens/Home/Sound");
    ExpectReadable(g, frame, "Screens/Home");
    g.Click("Screens/Home/Sound");
    g.Click("Screens/Home/Play");
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/CharacterSelect"); }, 1.0));
    g.host.RunFrames(1);
    g.PickAndStart("Kenji", "Hanzo");

    // A drawn round: "ready", "steady", "go", then nobody taps.
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready") && WipeDone(g); }, 2.0));
    ExpectReadable(g, frame, "Screens/Ready");
    ASSERT_TRUE(g.WaitForState(GameState::STEADY, 3.0));
    ExpectReadable(g, frame, "Screens/Steady");
    ASSERT_TRUE(g.WaitForState(GameState::PLAYING, 4.0));
    ExpectReadable(g, frame, "Screens/Go");
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 3.0));
    ExpectReadable(g, frame, "Screens/Draw");

    // The left player taps too early.
    g.Tap(true);
    ASSERT_TRUE(g.WaitForState(GameState::STEADY, 3.0));
    g.Tap(true);
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 2.0));
    ExpectReadable(g, frame, "Screens/Miss");

    // Each player wins a round; the banner and both reaction-time labels are read.
    g.Tap(true);
    StrikeAfterGo(g, true);
    ExpectReadable(g, frame, "Screens/WinnerLeft", Labels(g));
    g.Tap(true);
    StrikeAfterGo(g, false);
    ExpectReadable(g, frame, "Screens/WinnerRight", Labels(g));

    // The right player's third point ends the match: the rematch screen is read, and the last
    // round's labels no longer show through it.
    g.Tap(true);
    StrikeAfterGo(g, false);
    g.Tap(true);
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Rematch") && WipeDone(g); }, 2.0));
    ExpectReadable(g, frame, "Screens/Rematch");
    for (auto* label : Labels(g)) {
        if (!label->isActiveAndEnabled()) continue;
        SCOPED_TRACE("\"" + label->text() + "\"");
        EXPECT_EQ(Measure(frame, *label).count, 0) << "the round's label shows on the rematch screen";
    }
}

}  // namespace
