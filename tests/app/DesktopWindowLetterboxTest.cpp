// The game's 540x960 design in windows of other shapes: the frame is shown whole, uniformly
// scaled and centred between bars, and clicks reach what is drawn under them, both the UI's
// controls and the round's screen halves. Played with mouse clicks in a virtual display; the
// test runs itself again there for the windowed part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/GameStages.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/screens/TransitionView.h"
#include "game/screens/UIController.h"
#include "game/selection/CharacterSelectorView.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "DUEL_LETTERBOX_DIR";
constexpr int kDesignW = 540, kDesignH = 960;
constexpr std::pair<int, int> kSizes[] = {{1000, 700}, {360, 640}};

// Where a design point (pixels from the design's top-left) is shown in a window of w x h.
struct Placement {
    float scale, left, top;
    Placement(int w, int h)
        : scale(std::min(static_cast<float>(w) / kDesignW, static_cast<float>(h) / kDesignH)),
          left(std::floor((static_cast<float>(w) - kDesignW * scale) / 2)),
          top(std::floor((static_cast<float>(h) - kDesignH * scale) / 2)) {}
    int X(float designX) const { return static_cast<int>(left + designX * scale); }
    int Y(float designY) const { return static_cast<int>(top + designY * scale); }
};

std::string Name(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

bool WaitFor(Engine::Host& host, const std::function<bool()>& done, double seconds) {
    const double end = Engine::Time::timeAsDouble() + seconds;
    while (!done()) {
        if (Engine::Time::timeAsDouble() > end) return false;
        host.RunFrames(1);
    }
    return true;
}

// The windowed part, for one window size: through the menus by clicks on the scaled controls,
// the frame and the window saved during "steady", then a click on the left half's picture.
void PlayInAWindowOf(int w, int h, const fs::path& dir) {
    SCOPED_TRACE(Name(w, h));
    TestHost host;
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    GameStages::Register();
    Engine::DesktopWindow window(host, {.width = w, .height = h, .title = "Duel", .audio = false});
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(Engine::Screen::width(), kDesignW);
    EXPECT_EQ(Engine::Screen::height(), kDesignH);
    host.Boot(0);
    host.RunFrames(10);
    const Placement at(w, h);
    auto click = [&](float x, float y) { VirtualDisplay::Click(host, at.X(x), at.Y(y)); };

    UIController& ui = *UIController::Instance;
    if (at.left >= 2) {  // a press on a bar is on nothing of the game's
        VirtualDisplay::Click(host, 1, h / 2);
        host.RunFrames(2);
        EXPECT_TRUE(ui.introView->activeInHierarchy());
    }
    click(270, 480);  // the intro
    ASSERT_TRUE(WaitFor(
        host, [&] { return ui.homeView->activeInHierarchy(); }, 1));
    click(270, 580);  // PLAY
    ASSERT_TRUE(WaitFor(
        host, [&] { return ui.characterSelectorView->sceneObject()->activeInHierarchy(); }, 1));
    host.RunFrames(2);
    click(100, 480);  // the first fighter
    click(270, 850);  // READY
    click(270, 480);  // the second fighter
    click(270, 850);  // START
    ASSERT_NE(ui.characterSelectorView->Samurai2Selected(), nullptr);
    EXPECT_EQ(ui.characterSelectorView->Samurai2Selected()->Name(), "Hanzo");

    GameControllerOneTap& game = *GameControllerOneTap::Instance;
    ASSERT_TRUE(WaitFor(
        host, [&] { return game.State() == GameState::STEADY; }, 4));
    ASSERT_TRUE(WaitFor(
        host, [&] { return ui.transitionView->circleBackground->localScale().x <= 0; }, 1));
    host.RunFrames(1);
    ASSERT_TRUE(window.SaveScreenshot(dir / ("design-" + Name(w, h) + ".png")));
    ASSERT_TRUE(window.SaveWindowShot(dir / ("window-" + Name(w, h) + ".png")));

    ASSERT_TRUE(WaitFor(
        host, [&] { return game.State() == GameState::PLAYING; }, 4));
    click(kDesignW / 4.0f, kDesignH / 2.0f);  // the centre of the left half
    EXPECT_TRUE(game.LeftPlayer()->AlreadyAttacked()) << "the click was not a left tap";
    EXPECT_FALSE(game.RightPlayer()->AlreadyAttacked());
    window.Close();
}

const uint8_t* Pixel(const Engine::Png::Image& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                       4];
}
bool Close(const uint8_t* a, const uint8_t* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

TEST(DesktopWindow, KeepsTheDesignWholeAndMapsClicksAtAnyWindowSize) {
    if (const char* dir = std::getenv(kDirVariable)) {
        for (auto [w, h] : kSizes) PlayInAWindowOf(w, h, dir);
        return;
    }
    const fs::path dir = fs::path(DUEL_BINARY_DIR) / "letterbox";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto run = VirtualDisplay::RunTest("DesktopWindow.KeepsTheDesignWholeAndMapsClicksAtAnyWindowSize",
                                             kDirVariable, dir.string());
    ASSERT_TRUE(run.ok) << run.output;

    for (auto [w, h] : kSizes) {
        SCOPED_TRACE(Name(w, h));
        const auto design = VirtualDisplay::ReadPng(dir / ("design-" + Name(w, h) + ".png"));
        const auto shown = VirtualDisplay::ReadPng(dir / ("window-" + Name(w, h) + ".png"));
        ASSERT_EQ(design.width, kDesignW);
        ASSERT_EQ(design.height, kDesignH);
        ASSERT_EQ(shown.width, w);
        ASSERT_EQ(shown.height, h);
        const Placement at(w, h);
        auto seen = [&](float x, float y) { return Pixel(shown, at.X(x + 0.5f), at.Y(y + 0.5f)); };

        // The design's four corners, where they belong in the window.
        for (auto [x, y] :
             {std::pair{4, 4}, {kDesignW - 5, 4}, {4, kDesignH - 5}, {kDesignW - 5, kDesignH - 5}})
            EXPECT_TRUE(Close(seen(static_cast<float>(x), static_cast<float>(y)), Pixel(design, x, y), 12))
                << "corner " << x << ", " << y;
        // The whole picture, on a grid: the scaling blurs shapes' edges, so a few points may differ.
        int points = 0, differ = 0;
        for (int y = 12; y < kDesignH; y += 24)
            for (int x = 12; x < kDesignW; x += 24) {
                ++points;
                if (!Close(seen(static_cast<float>(x), static_cast<float>(y)), Pixel(design, x, y), 40))
                    ++differ;
            }
        EXPECT_LE(differ, points / 20) << differ << " of " << points << " points differ";
        // The bars beside the picture are black.
        if (at.left >= 2) {
            const uint8_t black[] = {0, 0, 0};
            EXPECT_TRUE(Close(Pixel(shown, 0, h / 2), black, 2));
            EXPECT_TRUE(Close(Pixel(shown, w - 1, h / 2), black, 2));
            EXPECT_TRUE(Close(Pixel(shown, static_cast<int>(at.left) - 2, h / 2), black, 2));
        }
    }
}

}  // namespace
