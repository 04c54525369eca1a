// A whole match played headless, frame by frame, checked through what the player would see and
// hear: the active screens, their texts and colours, the fighters' poses, the audio sources and
// the vibrations asked of the phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/duel/TimeCanvas.h"
#include "game/feedback/FeedbackController.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "tests/game/GameTestStage.h"

namespace {

int32_t Filled(const std::vector<Engine::Ref<ScoreSquare>>& squares) {
    return static_cast<int32_t>(std::count_if(
        squares.begin(), squares.end(), [](const Engine::Ref<ScoreSquare>& s) { return s->IsFilled(); }));
}

bool Vibrated(const std::vector<std::string>& record, const std::string& line) {
    return std::find(record.begin(), record.end(), line) != record.end();
}

// A round up to "go": the wipe, "ready" with the score, then "steady".
void PlayUpToSteady(GameTestStage& g) {
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready"); }, 1.0));
    EXPECT_TRUE(g.Shown("Screens/Score"));
    EXPECT_EQ(g.Playing(g.sound().soundSource), "ready_drums");
    EXPECT_EQ(g.Pose(g.game().LeftPlayer()), "Idle");
    ASSERT_TRUE(g.WaitForState(GameState::STEADY, 2.0));
    EXPECT_TRUE(g.Shown("Screens/Steady"));
    EXPECT_FALSE(g.Shown("Screens/Ready"));
    EXPECT_EQ(g.Pose(g.game().LeftPlayer()), "Steady");
    EXPECT_EQ(g.Pose(g.game().RightPlayer()), "Steady");
}

// The left player strikes 15 frames after "go"; the right player never taps.
void LeftWinsRound(GameTestStage& g) {
    PlayUpToSteady(g);
    ASSERT_TRUE(g.WaitForState(GameState::PLAYING, 3.5));
    EXPECT_TRUE(g.Shown("Screens/Go"));
    g.host.RunFrames(14);
    g.Tap(true);  // delivered in the 15th frame after "go"
    ASSERT_TRUE(g.WaitForState(GameState::ATTACKING, 1.0));
    EXPECT_FALSE(g.Shown("Screens/Go"));
    EXPECT_EQ(g.Pose(g.game().LeftPlayer()), "Attack");
    EXPECT_EQ(g.Pose(g.game().RightPlayer()), "Attack");
    ASSERT_TRUE(g.WaitFor([&] { return g.Pose(g.game().RightPlayer()) == "Die"; }, 1.0));
    EXPECT_EQ(g.Pose(g.game().LeftPlayer()), "Attack");
    // The blade lands: the effect shows, the swords clash and the phone vibrates.
    EXPECT_TRUE(g.Shown("World/SwordHit"));
    EXPECT_EQ(g.Playing(g.sound().soundSource), "swords_collision");
    EXPECT_TRUE(Vibrated(Platform::Device::Record::Take(), "Vibrate 500"));
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 1.5));
}

TEST(DuelMatch, PlaysAWholeMatchFrameByFrame) {
    GameTestStage g;
    ScoreView& score = *UIController::Instance->scoreView;

    // Intro, then home with the blossom and a title voice after the wipe.
    EXPECT_TRUE(g.Shown("Screens/Intro"));
    EXPECT_FALSE(g.Shown("Screens/Home"));
    g.Click("Screens/Intro");
    EXPECT_FALSE(g.Shown("Screens/Intro"));
    EXPECT_TRUE(g.Shown("Screens/Home"));
    EXPECT_TRUE(g.Shown("World/Blossom"));
    ASSERT_TRUE(g.WaitFor([&] { return !g.Playing(g.sound().voiceSource).empty(); }, 0.6));
    EXPECT_EQ(g.Playing(g.sound().voiceSource).rfind("title_", 0), 0u);

    // The pick screen after the wipe, with its voice; the blossom goes.
    g.Click("Screens/Home/Play");
    EXPECT_TRUE(g.Shown("Screens/Home"));
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/CharacterSelect"); }, 0.6));
    EXPECT_FALSE(g.Shown("Screens/Home"));
    EXPECT_FALSE(g.Shown("World/Blossom"));
    EXPECT_EQ(g.Playing(g.sound().voiceSource), "select_your_frunkel");
    g.host.RunFrames(1);
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Ready"));
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/ChooseFighter/Text"), "SELECT YOUR FRUNKEL (P1)");

    // Player 1 picks Kenji: frame, preview, the ready button, a swing and the name.
    g.Click("Screens/CharacterSelect/Fighters/Kenji");
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Kenji/FrameP1"));
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Ready"));
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/Player1Preview/Name"), "Kenji");
    EXPECT_EQ(g.Playing(g.sound().voiceSource), "name_kenji");
    EXPECT_EQ(g.Playing(g.sound().soundSource).rfind("swing_", 0), 0u);
    g.Click("Screens/CharacterSelect/Ready");
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/ChooseFighter/Text"), "SELECT YOUR FRUNKEL (P2)");
    EXPECT_EQ(g.ui->Get<Engine::UI::Image>("Screens/CharacterSelect/ChooseFighter")->color(),
              g.pick()._color);
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Player2Mask"));
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Ready"));
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/Ready/Text"), "START");

    // Player 2 picks Hanzo and starts: both fighters stand, the menu music plays.
    g.Click("Screens/CharacterSelect/Fighters/Hanzo");
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Hanzo/FrameP2"));
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/Player2Preview/Name"), "Hanzo");
    g.Click("Screens/CharacterSelect/Ready");
    ASSERT_NE(g.game().LeftPlayer(), nullptr);
    ASSERT_NE(g.game().RightPlayer(), nullptr);
    EXPECT_EQ(g.game().LeftPlayer()->Name(), "Kenji");
    EXPECT_EQ(g.game().RightPlayer()->Name(), "Hanzo");
    EXPECT_EQ(g.game().RightPlayer()->transform()->localScale().x, -1.0f);
    EXPECT_EQ(g.Playing(g.sound().musicSource), "menu");
    ASSERT_EQ(score.LeftScores().size(), 3u);

    // Round 1: a won round, with the reaction labels and the banner.
    LeftWinsRound(g);
    EXPECT_EQ(g.game().LeftPlayerScore(), 1);
    EXPECT_TRUE(g.Shown("Screens/WinnerLeft"));
    EXPECT_FALSE(g.Shown("Screens/WinnerRight"));
    EXPECT_EQ(g.TextOf("Screens/WinnerLeft/Text"), "KENJI WINS");
    TimeCanvas* leftLabel = g.game().LeftPlayer()->Label();
    TimeCanvas* rightLabel = g.game().RightPlayer()->Label();
    ASSERT_TRUE(leftLabel && rightLabel);
    EXPECT_TRUE(leftLabel->sceneObject()->activeSelf());
    EXPECT_EQ(leftLabel->timeText->text(), "P1 : 0.2500s");
    EXPECT_EQ(leftLabel->timeText->color(), leftLabel->greenColor);
    EXPECT_EQ(rightLabel->timeText->text(), "-");
    EXPECT_EQ(rightLabel->timeText->color(), rightLabel->yellowColor);
    EXPECT_EQ(Filled(score.LeftScores()), 1);
    EXPECT_EQ(Filled(score.RightScores()), 0);

    // Round 2: the right player taps during "steady": the left player scores at once.
    g.Tap(true);
    EXPECT_EQ(g.game().State(), GameState::WAITING);
    PlayUpToSteady(g);
    g.Tap(false);
    EXPECT_EQ(g.game().State(), GameState::WAITING);
    EXPECT_EQ(g.game().LeftPlayerScore(), 2);
    EXPECT_EQ(g.Pose(g.game().RightPlayer()), "MissHit");
    EXPECT_EQ(g.Playing(g.sound().soundSource), "miss_hit");
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 1.0));
    EXPECT_TRUE(g.Shown("Screens/Miss"));
    EXPECT_FALSE(g.Shown("Screens/Steady"));
    EXPECT_FALSE(g.Shown("Screens/Go"));
    g.host.Advance(0.6);
    EXPECT_EQ(Filled(score.LeftScores()), 2);

    // Round 3: nobody taps after "go": a draw, nobody scores.
    g.Tap(false);
    PlayUpToSteady(g);
    ASSERT_TRUE(g.WaitForState(GameState::PLAYING, 3.5));
    ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 2.0));
    EXPECT_TRUE(g.Shown("Screens/Draw"));
    EXPECT_FALSE(g.Shown("Screens/Go"));
    EXPECT_EQ(g.game().LeftPlayerScore(), 2);
    EXPECT_EQ(g.game().RightPlayerScore(), 0);

    // Round 4: the third point; its result shows like any other.
    g.Tap(true);
    LeftWinsRound(g);
    EXPECT_EQ(g.game().LeftPlayerScore(), 3);
    EXPECT_TRUE(g.Shown("Screens/WinnerLeft"));
    g.host.Advance(0.6);
    EXPECT_EQ(Filled(score.LeftScores()), 3);

    // The tap that dismisses it ends the match: the rematch screen and the match-win voice.
    g.Tap(false);
    EXPECT_TRUE(g.Shown("Screens/Rematch"));
    EXPECT_FALSE(g.Shown("Screens/WinnerLeft"));
    EXPECT_FALSE(g.Shown("Screens/Score"));
    EXPECT_EQ(g.Playing(g.sound().voiceSource), "match_win");
    EXPECT_EQ(g.game().State(), GameState::WAITING);

    // Further taps change nothing.
    for (bool left : {true, false, true}) {
        g.Tap(left);
        g.host.Advance(0.5);
    }
    EXPECT_TRUE(g.Shown("Screens/Rematch"));
    EXPECT_FALSE(g.Shown("Screens/Ready"));
    EXPECT_EQ(g.game().State(), GameState::WAITING);
    EXPECT_EQ(g.game().LeftPlayerScore(), 3);

    // A rematch empties the squares at once and plays again.
    g.Click("Screens/Rematch/Again");
    EXPECT_EQ(Filled(score.LeftScores()), 0);
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready"); }, 1.0));
    EXPECT_FALSE(g.Shown("Screens/Rematch"));
}

}  // namespace
