// The home screen's sound button says whether sound is on, in words and in a colour far from the
// other state's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "game/screens/SoundToggleView.h"
#include "tests/game/GameTestStage.h"

namespace {

TEST(SoundToggleView, TheSoundButtonShowsWhetherSoundIsOn) {
    GameTestStage g;
    g.Click("Screens/Intro");
    const std::string button = "Screens/Home/Sound";
    auto colour = [&] { return g.ui->Get<Engine::UI::Image>(button)->color(); };
    EXPECT_EQ(g.TextOf(button + "/Text"), SoundToggleView::kOnText);
    const Engine::Color on = colour();

    g.Click(button);
    g.host.RunFrames(1);
    EXPECT_TRUE(g.sound().musicSource->mute());
    EXPECT_TRUE(g.sound().soundSource->mute());
    EXPECT_EQ(g.TextOf(button + "/Text"), SoundToggleView::kOffText);
    const Engine::Color off = colour();
    const float apart = std::abs(on.r - off.r) + std::abs(on.g - off.g) + std::abs(on.b - off.b);
    EXPECT_GT(apart, 0.25f) << "the two states' colours look alike";

    g.Click(button);
    g.host.RunFrames(1);
    EXPECT_FALSE(g.sound().musicSource->mute());
    EXPECT_EQ(g.TextOf(button + "/Text"), SoundToggleView::kOnText);
}

}  // namespace
