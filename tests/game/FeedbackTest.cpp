// Haptics, sound and the small screen pieces: reaction labels, score squares, banners, the wipe.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/media/Tween.h"
#include "game/duel/TimeCanvas.h"
#include "game/duel/Util.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/FeedbackHapticHandler.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "game/screens/TransitionView.h"
#include "game/screens/WinnerView.h"
#include "platform/core/Culture.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/game/GameTestStage.h"

namespace {

using Pelnor::QXR::FeedbackHaptic::FeedbackHapticHandler;
using Pelnor::QXR::FeedbackHaptic::FeedbackHapticType;

// Keeps the lines that begin with "Vibrate", which takes in "VibratePattern" too. Taking also
// empties the record, so each call returns what was asked since the previous one, and lines of
// other kinds are lost with it.
std::vector<std::string> Vibrations() {
    std::vector<std::string> out;
    for (auto& line : Platform::Device::Record::Take())
        if (line.rfind("Vibrate", 0) == 0) out.push_back(line);
    return out;
}

TEST(FeedbackHapticHandler, EachKindVibratesItsTimeOrPattern) {
    GameTestStage g;
    // Read as pauses and pulses in turn, 0,70,50,70 holds two pulses of 70 with a pause of 50
    // between them; the longer list holds three of 75.
    const std::string twoPulses = "VibratePattern 0,70,50,70 repeat -1";
    const std::string threePulses = "VibratePattern 0,75,50,75,50,75 repeat -1";
    const std::vector<std::pair<FeedbackHapticType, std::vector<std::string>>> cases{
        {FeedbackHapticType::SelectionChange, {twoPulses}},
        {FeedbackHapticType::ImpactLight, {"Vibrate 300"}},
        {FeedbackHapticType::ImpactMedium, {"Vibrate 500"}},
        {FeedbackHapticType::ImpactHeavy, {"Vibrate 1000"}},
        {FeedbackHapticType::Success, {twoPulses}},
        {FeedbackHapticType::Warning, {threePulses}},
        {FeedbackHapticType::Failure, {threePulses}},
        {FeedbackHapticType::None, {}},
    };
    // Drops whatever was recorded while the stage started, so the first case sees its own line
    // alone.
    Platform::Device::Record::Clear();
    for (const auto& [kind, expected] : cases) {
        FeedbackHapticHandler::Trigger(kind);
        EXPECT_EQ(Vibrations(), expected) << ToString(kind);
    }
    EXPECT_TRUE(FeedbackHapticHandler::IsSupportedForPlateform());
}

TEST(FeedbackHapticHandler, SetsUpTheGeneratorsOnceAndLogsEveryTrigger) {
    GameTestStage g;
    LogCapture log;
    // Even None sets up the five generators, ahead of its own trigger line. The second trigger
    // then adds just its trigger line and the vibration. Warning and Failure get no setup line,
    // though the test above shows that they vibrate.
    FeedbackHapticHandler::Trigger(FeedbackHapticType::None);
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactHeavy);
    std::vector<std::string> lines;
    for (auto& [line, kind] : log.Take()) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[kernix]: Instantiate iOS feedback generator SelectionChange",
                         "[kernix]: Instantiate iOS feedback generator ImpactLight",
                         "[kernix]: Instantiate iOS feedback generator ImpactMedium",
                         "[kernix]: Instantiate iOS feedback generator ImpactHeavy",
                         "[kernix]: Instantiate iOS feedback generator Success",
                         "[kernix]: Trigger iOS feedback generator None, advanced mode: False",
                         "[kernix]: Trigger iOS feedback generator ImpactHeavy, advanced mode: False",
                         "Vibrate 1000",
                     }));
}

TEST(FeedbackHapticHandler, EachHostSetsTheGeneratorsUpAnew) {
    // Both runs share one process, so static state left by the first host would show in the
    // second: Debug() would start as true, or the five setup lines would be missing.
    for (int run = 0; run < 2; ++run) {
        GameTestStage g;
        LogCapture log;
        EXPECT_FALSE(FeedbackHapticHandler::Debug()) << "run " << run;
        FeedbackHapticHandler::Trigger(FeedbackHapticType::None);
        EXPECT_TRUE(FeedbackHapticHandler::Debug());
        int instantiated = 0;
        for (auto& [line, kind] : log.Take()) instantiated += line.find("Instantiate") != std::string::npos;
        EXPECT_EQ(instantiated, 5) << "run " << run;
    }
}

TEST(FeedbackBehaviour, EachOperationTriggersItsKind) {
    GameTestStage g;
    auto& b = g.host.Spawn("Haptics").AddComponent<Pelnor::QXR::FeedbackHaptic::FeedbackBehaviour>();
    Platform::Device::Record::Clear();
    b.FeedbackLight();
    b.FeedbackMedium();
    b.FeedbackHard();
    b.FeedbackNone();
    // Four calls give three lines, because FeedbackNone asks nothing of the phone.
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"Vibrate 300", "Vibrate 500", "Vibrate 1000"}));
}

TEST(SoundController, SourcesPlayAndCutOffAsTheyShould) {
    GameTestStage g;
    SoundController& s = g.sound();
    s.PlayMenu();
    s.PlayDrums();
    // Moves the drums off zero. Without these frames the restart check below would pass even if
    // the second PlayDrums did nothing.
    g.host.RunFrames(30);
    const float drumsTime = s.soundSource->time();
    EXPECT_GT(drumsTime, 0.0f);
    s.PlayDrums();  // "steady" restarts the drums from the beginning
    EXPECT_EQ(s.soundSource->time(), 0.0f);
    EXPECT_EQ(g.Playing(s.soundSource), "ready_drums");

    s.PlayFrunkelName(0);
    s.PlayTitle();  // a voice line cuts off the previous one; music and effects go on
    EXPECT_EQ(g.Playing(s.voiceSource).rfind("title_", 0), 0u);
    EXPECT_EQ(g.Playing(s.musicSource), "menu");
    EXPECT_EQ(g.Playing(s.soundSource), "ready_drums");

    const int32_t voices = s.voiceSource->playCount();
    // -1 and size() are the nearest indexes outside the list on either side. Comparing play counts
    // also catches a clip that was started again, which the clip's name would not show.
    s.PlayFrunkelName(-1);
    s.PlayFrunkelName(static_cast<int32_t>(s.frunkelsVoice.size()));
    EXPECT_EQ(s.voiceSource->playCount(), voices);
    s.swingSound.clear();
    const int32_t effects = s.soundSource->playCount();
    // With the list emptied there is no clip to choose, so the call must return without playing.
    s.PlaySwingSound();
    EXPECT_EQ(s.soundSource->playCount(), effects);

    // Mute flips music and effects each by itself, never the voices.
    s.soundSource->SetMute(true);
    // Music is unmuted and effects are muted here, so one flip must swap the two. A single flag
    // shared by both would leave them equal. The second flip brings the first state back.
    s.Mute();
    EXPECT_TRUE(s.musicSource->mute());
    EXPECT_FALSE(s.soundSource->mute());
    EXPECT_FALSE(s.voiceSource->mute());
    s.Mute();
    EXPECT_FALSE(s.musicSource->mute());
    EXPECT_TRUE(s.soundSource->mute());

    // Debug keys of a keyboard.
    Engine::Input::InjectKeyDown(Engine::KeyCode::S);
    // The injected key is handled during a frame, so the music changes only once one has run.
    g.host.RunFrames(1);
    EXPECT_EQ(g.Playing(s.musicSource), "character_selection");
}

TEST(TimeCanvas, ReactionTextRoundsHalfAwayFromZero) {
    EXPECT_EQ(TimeCanvas::TimeText(0.25f, true), "P1 : 0.2500s");
    // 0.15625 is exact in binary and so a true tie at the fourth decimal: half to even would give
    // 0.1562, half away from zero gives 0.1563.
    EXPECT_EQ(TimeCanvas::TimeText(0.15625f, true), "P1 : 0.1563s");
    EXPECT_EQ(TimeCanvas::TimeText(0.0f, true), "P1 : 0.0000s");
    EXPECT_EQ(TimeCanvas::TimeText(1.5f, false), "P2 : 1.5000s");
}

TEST(ScoreView, SquaresFillEmptyAndNeverIndexPastTheirEnd) {
    GameTestStage g;
    ScoreView& view = *UIController::Instance->scoreView;
    ASSERT_EQ(view.LeftScores().size(), 3u);
    ASSERT_EQ(view.RightScores().size(), 3u);
    EXPECT_EQ(view.LeftScores()[0]->fillingIcon->color(), view.LeftScores()[0]->leftColor);
    EXPECT_EQ(view.RightScores()[0]->background->color(), view.RightScores()[0]->rightColor);
    // The side comes first, false for the right, then the score. A score of 2 fills the square at
    // index 1 and leaves index 0 empty: a call fills one square, not all up to the score.
    UIController::Instance->ScorePoints(false, 2);
    g.host.Advance(0.25);
    // Sampled 0.25 s into the grow and checked as filled at 0.55 s. Asking only for more than 0
    // leaves the easing curve free to change.
    const float midway = view.RightScores()[1]->fillingIcon->transform()->localScale().x;
    EXPECT_GT(midway, 0.0f);
    g.host.Advance(0.3);
    EXPECT_TRUE(view.RightScores()[1]->IsFilled());
    EXPECT_FALSE(view.RightScores()[0]->IsFilled());

    // Mended: a rounds value raised after the squares were built fills nothing past them.
    g.game().roundsSettings->rounds = 5;
    // A score of 4 would be index 3, one past the three squares, and 0 would be index -1. The
    // setting now allows 5, so a check against it would let 4 through; the bound has to come from
    // the squares.
    UIController::Instance->ScorePoints(true, 4);
    UIController::Instance->ScorePoints(true, 0);
    g.host.Advance(0.6);
    for (const auto& square : view.LeftScores()) EXPECT_FALSE(square->IsFilled());

    // A new match empties them at once, a grow still running included.
    UIController::Instance->ScorePoints(true, 1);
    // Two frames get the grow under way. The 0.6 s after the clear is long enough for a grow left
    // running to fill its square, so that would be caught.
    g.host.RunFrames(2);
    UIController::Instance->ClearScore();
    g.host.Advance(0.6);
    for (const auto& square : view.LeftScores()) EXPECT_FALSE(square->IsFilled());
    for (const auto& square : view.RightScores()) EXPECT_FALSE(square->IsFilled());
}

TEST(UIController, BannerAndWipe) {
    GameTestStage g;
    UIController& ui = *UIController::Instance;
    ui.Winner(false, "Kenji");
    EXPECT_TRUE(g.Shown("Screens/WinnerRight"));
    EXPECT_FALSE(g.Shown("Screens/WinnerLeft"));
    EXPECT_EQ(g.TextOf("Screens/WinnerRight/Text"), "KENJI WINS");

    // The wipe grows for 0.4 s and shrinks for 0.3 s; hiding the screens leaves it running.
    auto* circle = ui.transitionView->circleBackground.get();
    ui.Transition();
    // Half of the growing time, so the wipe is under way when the screens are hidden.
    g.host.Advance(0.2);
    ui.HideViews();
    EXPECT_FALSE(g.Shown("Screens/WinnerRight"));
    EXPECT_TRUE(Engine::Tween::IsTweening(circle->sceneObject()));
    // At 0.37 s in all, the circle is just short of full size. The next 0.5 s leads to 0.87 s,
    // past the 0.7 s at which the shrinking ends.
    g.host.Advance(0.17);
    EXPECT_GT(circle->localScale().x, 0.9f);
    g.host.Advance(0.5);
    EXPECT_EQ(circle->localScale().x, 0.0f);
    // After the wipe its object stays active at scale 0: size hides it, not deactivation.
    EXPECT_TRUE(g.Shown("Transition"));
}

TEST(FeedbackController, SwordHitEffectShowsAndHidesItself) {
    GameTestStage g;
    Platform::Device::Record::Clear();
    FeedbackController::Instance->SwordHitEffect();
    EXPECT_TRUE(g.Shown("World/SwordHit"));
    EXPECT_TRUE(g.Shown("World/SwordHitFlash"));
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"Vibrate 500"});
    // Nothing in the test hides the effect; it must be gone by itself within this half second.
    g.host.Advance(0.5);
    EXPECT_FALSE(g.Shown("World/SwordHit"));
    EXPECT_FALSE(g.Shown("World/SwordHitFlash"));
}

TEST(Util, ShapesNumbersAndDelaysCalls) {
    // Approach moves the first number towards the second by at most the third and never passes it:
    // 10 goes to 7, 5 would reach 2 but stops at 4, and 1 rises to 3.
    EXPECT_EQ(Util::Approach(10, 4, 3), 7);
    EXPECT_EQ(Util::Approach(5, 4, 3), 4);
    EXPECT_EQ(Util::Approach(1, 4, 2), 3);
    // 5 is the middle of 0 to 10, so it maps to the middle of 100 to 200.
    EXPECT_EQ(Util::Transpose(5, 0, 10, 100, 200), 150);
    TestHost host;
    auto& owner = host.Spawn("Owner").AddComponent<Util>();
    int calls = 0;
    Util::CallDelay(&owner, 0.5f, [&] { ++calls; });
    // A wait with no callback must run out quietly beside the counted one.
    Util::DelayedExecution(&owner, 0.5f, nullptr);
    // The two advances stand at 0.49 s and 0.54 s, on either side of the 0.5 s delay, which leaves
    // room for time moving in whole frames.
    host.Advance(0.49);
    EXPECT_EQ(calls, 0);
    host.Advance(0.05);
    EXPECT_EQ(calls, 1);
    // A deactivated context drops its waits.
    Util::CallDelay(&owner, 0.1f, [&] { ++calls; });
    // The 0.5 s that follow are five times the delay, so a wait that had survived would raise the
    // count to 2.
    owner.sceneObject()->SetActive(false);
    host.Advance(0.5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
