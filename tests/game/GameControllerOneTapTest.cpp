// The round controller: its timing frame by frame, the screen-half rule, the result of each kind
// of round, the one round start per wipe, and the fighters it replaces.
#include <gtest/gtest.h>

#include <vector>

#include "game/duel/InputManagerOneTap.h"
#include "game/duel/TimeCanvas.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "tests/game/GameTestStage.h"

namespace {

// Frames of 1/64 s add up exactly, so every phase lasts a whole number of frames.
constexpr double kFrame = 1.0 / 64.0;

struct Phase {
    GameState state;
    int32_t frames;
    bool operator==(const Phase&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Phase& p) {
    return out << ToString(p.state) << " x" << p.frames;
}

// A match of Kenji against Hanzo set up directly on the controller with exact timings.
struct TimedMatch : GameTestStage {
    TimedMatch() {
        host.SetFrameTime(kFrame);
        GameTimeSettings& t = *game().timeSettings;
        t.readyTime = 0.5f;
        t.steadyMinTime = t.steadyMaxTime = 0.5f;
        t.attackSpanTime = 0.25f;
        t.attackExtraTime = 0.125f;
        t.winnerDelayTime = 0.25f;
        t.winnerCanvasDelay = 0.5f;
        game().InstantiateLeftPlayer(Template("Kenji"));
        game().InstantiateRightPlayer(Template("Hanzo"));
        host.RunFrames(1);
    }

    // Runs a round from NewGame, tapping (in the Input phase) at the given frames counted from
    // the start of "go", and returns how many frames each state lasted until the result showed.
    std::vector<Phase> Round(const std::vector<std::pair<int32_t, bool>>& tapsAfterGo,
                             int32_t steadyTapFrame = -1, bool steadyTapLeft = true) {
        game().NewGame();
        std::vector<Phase> phases{{game().State(), 0}};
        int32_t inPlaying = -1, inSteady = -1;
        for (int32_t frame = 0; frame < 1000 && !(phases.back().state == GameState::GAME_OVER); ++frame) {
            for (auto [at, left] : tapsAfterGo)
                if (inPlaying == at)
                    Engine::Touch::InjectFingerDown({left ? 10.0f : 500.0f, 100}, left ? 1 : 2);
            if (steadyTapFrame >= 0 && inSteady == steadyTapFrame)
                Engine::Touch::InjectFingerDown({steadyTapLeft ? 10.0f : 500.0f, 100}, 3);
            host.RunFrames(1);
            for (int32_t f = 1; f <= 3; ++f) Engine::Touch::InjectFingerUp({0, 0}, f);
            const GameState now = game().State();
            if (now == phases.back().state) {
                ++phases.back().frames;
            } else {
                phases.push_back({now, 1});
            }
            inPlaying = now == GameState::PLAYING ? inPlaying + 1 : -1;
            inSteady = now == GameState::STEADY ? inSteady + 1 : -1;
        }
        return phases;
    }
};

TEST(GameControllerOneTap, RoundTimingFrameByFrame) {
    // The wipe's 0.4 s end in frame 26 (the first at or after it) and "ready" 32 frames later,
    // so WAITING fills 57 frames; then steady 32, go 16 ...
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, bool>> taps;
        std::vector<Phase> phases;
        int32_t left, right;
    };
    const std::vector<Case> cases{
        {"nobody taps: a draw once the window ends",
         {},
         {{GameState::WAITING, 57},
          {GameState::STEADY, 32},
          {GameState::PLAYING, 16},
          {GameState::GAME_OVER, 1}},
         0,
         0},
        // The tap lands in the fifth frame of "go" and reopens the window for 0.125 s: started in
        // that frame's input, the wait's pass in the same frame's routines already counts a
        // second frame, so the strike comes 7 frames later; death 16 frames on, result 32 after.
        {"one tap: the window reopens, then strike, death and result",
         {{3, true}},
         {{GameState::WAITING, 57},
          {GameState::STEADY, 32},
          {GameState::PLAYING, 11},
          {GameState::ATTACKING, 48},
          {GameState::GAME_OVER, 1}},
         1,
         0},
        {"both tap in one frame: the right player wins",
         {{5, true}, {5, false}},
         {{GameState::WAITING, 57},
          {GameState::STEADY, 32},
          {GameState::PLAYING, 13},
          {GameState::ATTACKING, 48},
          {GameState::GAME_OVER, 1}},
         0,
         1},
        // Left taps first, right later, left again later still: the left time moves past the right one.
        {"a second tap replaces the first one's time",
         {{1, true}, {4, false}, {7, true}},
         {{GameState::WAITING, 57},
          {GameState::STEADY, 32},
          {GameState::PLAYING, 15},
          {GameState::ATTACKING, 48},
          {GameState::GAME_OVER, 1}},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimedMatch m;
        EXPECT_EQ(m.Round(c.taps), c.phases);
        EXPECT_EQ(m.game().LeftPlayerScore(), c.left);
        EXPECT_EQ(m.game().RightPlayerScore(), c.right);
    }
}

TEST(GameControllerOneTap, EarlyTapGivesThePointAtOnceAndTheMissScreenLater) {
    TimedMatch m;
    const auto phases = m.Round({}, 10, true);
    // The tap in steady-frame 10 stops "go"; the miss screen comes 0.5 s (32 frames) later.
    EXPECT_EQ(phases, (std::vector<Phase>{{GameState::WAITING, 57},
                                          {GameState::STEADY, 11},
                                          {GameState::WAITING, 32},
                                          {GameState::GAME_OVER, 1}}));
    EXPECT_EQ(m.game().RightPlayerScore(), 1);
    EXPECT_EQ(m.game().LeftPlayerScore(), 0);
    EXPECT_TRUE(m.Shown("Screens/Miss"));
    EXPECT_FALSE(m.Shown("Screens/Go"));
    EXPECT_EQ(m.Pose(m.game().LeftPlayer()), "MissHit");
}

TEST(GameControllerOneTap, ZeroLengthWaitsBeginTheNextPhaseInTheSameFrame) {
    TimedMatch m;
    GameTimeSettings& t = *m.game().timeSettings;
    t.steadyMinTime = t.steadyMaxTime = 0;
    t.attackSpanTime = 0;
    const auto phases = m.Round({});
    // "Steady" ends before the call that began it returns, and so does the attack window.
    EXPECT_EQ(phases, (std::vector<Phase>{{GameState::WAITING, 57}, {GameState::GAME_OVER, 1}}));
    EXPECT_TRUE(m.Shown("Screens/Draw"));
}

TEST(GameControllerOneTap, ScreenHalvesSplitAtTheIntegerHalfWidth) {
    struct Case {
        float x;
        int32_t width;
        bool left;
    };
    for (const Case& c : std::vector<Case>{{540, 1081, false},
                                           {539.99f, 1081, true},
                                           {269.5f, 540, true},
                                           {270, 540, false},
                                           {0, 1, false},
                                           {-1, 1, true}}) {
        EXPECT_EQ(InputManagerOneTap::IsLeftHalf(c.x, c.width), c.left) << c.x << " of " << c.width;
    }
    // Through a real tap: on a screen 1081 wide, x = 540 is the right player's early tap.
    TimedMatch m;
    Engine::Screen::SetSize(1081, 960);
    m.game().NewGame();
    ASSERT_TRUE(m.WaitForState(GameState::STEADY));
    m.TapAt(540);
    EXPECT_EQ(m.Pose(m.game().RightPlayer()), "MissHit");
    EXPECT_EQ(m.game().LeftPlayerScore(), 1);
}

TEST(GameControllerOneTap, TapsOutsideSteadyGoAndResultChangeNothing) {
    TimedMatch m;
    m.game().NewGame();
    m.Tap(true);  // during the wipe
    ASSERT_TRUE(m.WaitFor([&] { return m.Shown("Screens/Ready"); }));
    m.Tap(false);  // during "ready"
    EXPECT_EQ(m.game().State(), GameState::WAITING);
    ASSERT_TRUE(m.WaitForState(GameState::PLAYING));
    m.Tap(true);
    ASSERT_TRUE(m.WaitForState(GameState::ATTACKING));
    m.Tap(false);  // between the strike and the result
    m.Tap(false);
    ASSERT_TRUE(m.WaitForState(GameState::GAME_OVER));
    EXPECT_EQ(m.game().LeftPlayerScore(), 1);
    EXPECT_EQ(m.game().RightPlayerScore(), 0);
    EXPECT_EQ(m.game().PlayersRegistered(), 1);
}

TEST(GameControllerOneTap, DuplicateControllerIsReportedAndIgnored) {
    TimedMatch m;
    auto& second = m.host.Spawn("Second").AddComponent<GameControllerOneTap>();
    second.InstantiateSingleton();
    EXPECT_EQ(GameControllerOneTap::Instance.get(), &m.game());
    EXPECT_NE(GameControllerOneTap::Instance.get(), &second);
}

TEST(GameControllerOneTap, RoundsOfZeroEndTheMatchAtOnce) {
    TimedMatch m;
    m.game().roundsSettings->rounds = 0;
    m.game().NewGame();
    EXPECT_TRUE(m.Shown("Screens/Rematch"));
    EXPECT_EQ(m.Playing(m.sound().voiceSource), "match_win");
    EXPECT_FALSE(m.game().RoundStartPending());
}

// Mended: two presses of the rematch control within the wipe start one round, not two.
TEST(GameControllerOneTap, RematchPressedTwiceStartsOneRound) {
    TimedMatch m;
    m.game().roundsSettings->rounds = 0;
    m.game().NewGame();
    m.game().roundsSettings->rounds = 3;
    ASSERT_TRUE(m.Shown("Screens/Rematch"));
    const int32_t drumsBefore = m.sound().soundSource->playCount();
    m.Click("Screens/Rematch/Again");
    m.Click("Screens/Rematch/Again");
    m.host.Advance(0.45);
    EXPECT_TRUE(m.Shown("Screens/Ready"));
    EXPECT_EQ(m.sound().soundSource->playCount(), drumsBefore + 1);  // one "ready" drum roll
    m.host.Advance(0.5);
    EXPECT_EQ(m.game().State(), GameState::STEADY);
    EXPECT_EQ(m.sound().soundSource->playCount(), drumsBefore + 2);  // and one "steady" roll
}

// Mended: rematch then home within the wipe: home shows and no round runs behind it.
TEST(GameControllerOneTap, RematchThenHomeStartsNoRound) {
    TimedMatch m;
    m.game().roundsSettings->rounds = 0;
    m.game().NewGame();
    m.game().roundsSettings->rounds = 3;
    const int32_t drumsBefore = m.sound().soundSource->playCount();
    m.Click("Screens/Rematch/Again");
    m.Click("Screens/Rematch/Home");
    m.host.Advance(3.0);
    EXPECT_TRUE(m.Shown("Screens/Home"));
    EXPECT_FALSE(m.Shown("Screens/Ready"));
    EXPECT_FALSE(m.Shown("Screens/Rematch"));
    EXPECT_EQ(m.game().State(), GameState::WAITING);
    EXPECT_EQ(m.sound().soundSource->playCount(), drumsBefore);
    // The fighters stand at their start again.
    EXPECT_EQ(m.Pose(m.game().LeftPlayer()), "Idle");
}

// Mended: a new pick destroys the old fighters and their labels.
TEST(GameControllerOneTap, ReplacingAFighterDestroysItsLabel) {
    TimedMatch m;
    auto labels = [] { return Engine::FindObjectsOfType<TimeCanvas>(true).size(); };
    EXPECT_EQ(labels(), 2u);
    const Engine::Ref<TimeCanvas> oldLabel = m.game().LeftPlayer()->Label();
    m.game().InstantiateLeftPlayer(m.Template("Yuki"));
    m.game().InstantiateRightPlayer(m.Template("Ronin"));
    m.host.RunFrames(1);
    EXPECT_FALSE(Engine::IsAlive(oldLabel));
    EXPECT_EQ(labels(), 2u);
    EXPECT_EQ(m.game().LeftPlayer()->Name(), "Yuki");
    // The input heard about the new fighters.
    auto* input = Engine::FindObjectOfType<InputManagerOneTap>();
    EXPECT_EQ(input->LeftSamurai(), m.game().LeftPlayer());
    EXPECT_EQ(input->RightSamurai(), m.game().RightPlayer());
}

TEST(GameControllerOneTap, FightersStandAtTheSpawnPointsAndTheLabelKeepsItsOrientation) {
    TimedMatch m;
    auto* left = m.game().LeftPlayer();
    auto* right = m.game().RightPlayer();
    EXPECT_EQ(left->transform()->position(), m.game().spawningLeftPosition->position());
    EXPECT_EQ(right->transform()->position(), m.game().spawningRightPosition->position());
    EXPECT_EQ(right->transform()->localScale(), (Engine::Vector3{-1, 1, 1}));
    EXPECT_EQ(right->Label()->transform()->lossyScale(), (Engine::Vector3{1, 1, 1}));
    const Engine::Vector3 expected =
        m.game().spawningRightPosition->position() + SamuraiControllerOneTap::kLabelOffset;
    EXPECT_EQ(right->Label()->transform()->position(), expected);
    EXPECT_FALSE(right->Label()->sceneObject()->activeSelf());
}

}  // namespace
