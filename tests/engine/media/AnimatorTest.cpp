/*
 * Plays clips on an animator and checks states, timing, events, triggers, layers and clip
 * overrides. Rig builds a host with one object that carries both the Animator and a Fighter, whose
 * methods are called by name from clip events and note each call. Tests pick a state, advance the
 * host's clock and compare the state and the calls. ErrorLog gathers warnings and errors where a
 * test expects them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "engine/media/AnimationEventMethods.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorOverrideController.h"
#include "tests/support/engine/TestHost.h"

namespace {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::Animator;
using Engine::AnimatorController;

class Fighter : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<float> times;
    // Lets a test change state from inside an event handler, while the animator is still working
    // through the clip's events.
    Animator* playOnHit = nullptr;  // when set, a hit switches the animator to "Idle"

    void HitEffect() {
        calls.emplace_back("HitEffect");
        times.push_back(Engine::Time::time());
        if (playOnHit) playOnHit->Play("Idle", 0, 0);
    }
    void HideTime() { calls.emplace_back("HideTime"); }
    void Shout(const std::string& text) { calls.push_back("Shout:" + text); }
    // The cast drops the decimals: 3 is noted as "Weigh:3", where std::to_string on the float
    // would give "3.000000".
    void Weigh(float value) { calls.push_back("Weigh:" + std::to_string(static_cast<int>(value))); }
};
// Ties the class and method to the name that an event carries in functionName. Each method that a
// clip calls by name needs such a line.
ENGINE_ANIMATION_EVENT(Fighter, HitEffect);
ENGINE_ANIMATION_EVENT(Fighter, HideTime);
ENGINE_ANIMATION_EVENT(Fighter, Shout);
ENGINE_ANIMATION_EVENT(Fighter, Weigh);

struct ErrorLog {
    std::vector<std::string> lines;
    // Kept as a member so that the destructor removes the same listener the constructor added. It
    // is bound to this object, so it must not stay registered after the object is gone.
    Engine::LogCallbacks::Listener listener{this, &ErrorLog::On};
    ErrorLog() { Engine::LogCallbacks::AddThreadedListener(listener); }
    ~ErrorLog() { Engine::LogCallbacks::RemoveThreadedListener(listener); }
    void On(const std::string& message, const std::string&, Engine::EngineLogType type) {
        // Lets warnings through as well as errors; only plain log lines are dropped.
        if (type != Engine::EngineLogType::Log) lines.push_back(message);
    }
};

// A fighter with the five poses; Attack (1 s) hits at 0.5 s and returns to Idle at its end.
struct Rig {
    // Built before the constructor's body runs, which needs a host to spawn the fighter in.
    TestHost host;
    Fighter* fighter = nullptr;
    Animator* animator = nullptr;
    AnimatorController* controller = nullptr;
    AnimationClip* idle = nullptr;
    AnimationClip* attack = nullptr;

    Rig() {
        auto& object = host.Spawn("fighter");
        fighter = &object.AddComponent<Fighter>();
        animator = &object.AddComponent<Animator>();
        idle = AnimationClip::Create("idle", 2.0f, true);
        attack = AnimationClip::Create("attack", 1.0f);
        attack->AddEvent({.time = 0.5f, .functionName = "HitEffect"});
        controller = AnimatorController::Create("samurai");
        // Added first; the tests expect the animator to start in this state without any Play.
        controller->AddState("Idle", idle);
        controller->AddState("Steady", AnimationClip::Create("steady", 0.5f, true));
        controller->AddState("Attack", attack);
        controller->AddState("Die", AnimationClip::Create("die", 0.8f));
        controller->AddState("MissHit", AnimationClip::Create("miss", 0.6f));
        controller->AddTransition("Attack", "Idle", {.hasExitTime = true, .exitTime = 1});
        animator->SetRuntimeAnimatorController(controller);
    }
};

TEST(Animator, StartsInTheDefaultStateAndPlaysNamedStates) {
    Rig rig;
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");
    rig.animator->Play("Die", -1, 0);
    // Half of the 0.8 s clip, hence a normalized time of 0.5. The further 0.8 s below brings it to
    // 1.2 / 0.8 = 1.5.
    rig.host.Advance(0.4);
    auto info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Die"));
    // A state answers to its short name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Die"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4);

    // Past its end a clip that does not loop keeps counting: the whole part is the loops done.
    rig.host.Advance(0.8);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4);

    auto clips = rig.animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name(), "die");
}

TEST(Animator, PlayWithoutATimeKeepsARunningStateAndRestartsOthers) {
    Rig rig;
    rig.animator->Play("Steady");
    // Half of the 0.5 s loop. Had the next Play restarted the state, the time would read 0 instead
    // of 0.5.
    rig.host.Advance(0.25);
    rig.animator->Play("Steady");  // already playing: goes on
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
    rig.animator->Play("Steady", 0, 0);  // an explicit time restarts it
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-4);
    // The last argument is a share of the clip and not seconds: 0.5 starts halfway, and is read
    // back at once without a frame.
    rig.animator->Play("Die", 0, 0.5f);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
}

TEST(Animator, UnknownStatesAndLayersWarnAndChangeNothing) {
    Rig rig;
    ErrorLog log;
    rig.animator->Play("Jump");
    // Die exists, but the rig has a single layer, so layer 3 is refused just as the unknown name
    // is. Each call gives one warning, and Idle goes on.
    rig.animator->Play("Die", 3, 0);
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Animator, EventCallsTheNamedMethodAtItsTime) {
    Rig rig;
    rig.animator->Play("Attack", -1, 0);
    // Taken after Play, so the time of the hit can be measured from the start of the clip and not
    // of the host.
    const float start = Engine::Time::time();
    // Stops short of the hit at 0.5 s; the next 0.1 s carries the clip over it to 0.55 s.
    rig.host.Advance(0.45);
    EXPECT_TRUE(rig.fighter->calls.empty());
    rig.host.Advance(0.1);
    ASSERT_EQ(rig.fighter->calls, (std::vector<std::string>{"HitEffect"}));
    // Events fire on whole frames, so the noted time may be off by up to one frame of 1/60 s, plus
    // a little for rounding.
    EXPECT_NEAR(rig.fighter->times[0] - start, 0.5f, 1.0f / 60 + 1e-4)
        << "in the frame the clip reaches 0.5 s";

    // The clip ends, the exit-time transition goes back to Idle, and the hit is not repeated.
    rig.host.Advance(1.0);
    EXPECT_EQ(rig.fighter->calls.size(), 1u);
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");
}

TEST(Animator, EventsAtTheStartEndAndEachLoop) {
    Rig rig;
    auto* loop = AnimationClip::Create("loop", 0.5f, true);
    // One event sits at the start, one in the middle and one exactly at the end, where a loop
    // could skip or repeat it. Shout receives the string parameter and Weigh the float one, as
    // their signatures ask.
    loop->SetEvents({{.time = 0.0f, .functionName = "HideTime"},
                     {.time = 0.25f, .functionName = "Shout", .stringParameter = "ha"},
                     {.time = 0.5f, .functionName = "Weigh", .floatParameter = 3}});
    rig.controller->AddState("Loop", loop);
    rig.animator->Play("Loop", 0, 0);
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.fighter->calls, (std::vector<std::string>{"HideTime"}))
        << "an event at 0 fires as the state starts";
    // One frame has already run, so this completes exactly 1 s. Two rounds of the 0.5 s loop give
    // three calls each, and the seventh, HideTime, is the start of the third round.
    rig.host.Advance(1.0 - 1.0 / 60);  // 1 s after the start: two loops
    EXPECT_EQ(rig.fighter->calls, (std::vector<std::string>{"HideTime", "Shout:ha", "Weigh:3", "HideTime",
                                                            "Shout:ha", "Weigh:3", "HideTime"}));
}

TEST(Animator, EventWithoutAReceiverIsLoggedAsAnError) {
    Rig rig;
    ErrorLog log;
    auto* clip = AnimationClip::Create("odd", 0.2f);
    clip->AddEvent({.time = 0.1f, .functionName = "NoSuchMethod"});
    rig.controller->AddState("Odd", clip);
    rig.animator->Play("Odd");
    // Runs to the end of the clip, past the event at 0.1 s, and the error must appear once and not
    // again in later frames.
    rig.host.Advance(0.2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "'NoSuchMethod' AnimationEvent has no receiver! Are you missing a component?");
}

TEST(Animator, HandlerThatChangesTheStateStopsTheOldClipsEvents) {
    Rig rig;
    // Shares its time with HitEffect and comes after it. HitEffect's handler switches to Idle, so
    // this one must not fire any more.
    rig.attack->AddEvent({.time = 0.5f, .functionName = "HideTime"});
    rig.fighter->playOnHit = rig.animator;
    rig.animator->Play("Attack", 0, 0);
    // Past the hit at 0.5 s but short of the clip's end at 1 s, so Idle can only come from the
    // handler and not from the exit transition.
    rig.host.Advance(0.6);
    EXPECT_EQ(rig.fighter->calls, (std::vector<std::string>{"HitEffect"}));
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");
}

TEST(Animator, TriggersDriveTransitionsAndAreConsumed) {
    Rig rig;
    ErrorLog log;
    rig.controller->AddTrigger("Hit");
    // No transition leads out of Idle in this rig; the one from any state is what lets the trigger
    // work there.
    rig.controller->AddAnyStateTransition("MissHit", {.trigger = "Hit"});
    rig.animator->SetTrigger("Hit");
    EXPECT_TRUE(rig.animator->IsTriggerSet("Hit"));
    rig.host.RunFrames(1);
    EXPECT_EQ(rig.animator->currentStateName(0), "MissHit");
    // Using the transition clears the trigger; still set, it could fire the transition again in a
    // later frame.
    EXPECT_FALSE(rig.animator->IsTriggerSet("Hit"));

    rig.animator->SetTrigger("Nope");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Parameter 'Nope' does not exist."}));
}

TEST(Animator, PlayFindsTheFirstLayerThatHoldsTheState) {
    Rig rig;
    int32_t face = rig.controller->AddLayer("Face");
    rig.controller->AddState("Blink", AnimationClip::Create("blink", 0.1f), face);
    // No layer is named, so the layers are searched in turn. Only Face, at index 1, holds Blink,
    // and the base layer keeps playing Idle.
    rig.animator->Play("Blink");
    EXPECT_EQ(rig.animator->layerCount(), 2);
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");
    EXPECT_EQ(rig.animator->currentStateName(1), "Blink");
    EXPECT_EQ(rig.animator->GetLayerIndex("Face"), 1);
}

TEST(Animator, ReenablingStartsOverUnlessTheStateIsKept) {
    Rig rig;
    rig.animator->Play("Die");
    // Fighter and Animator share one object, so switching it off disables the animator as well.
    rig.fighter->sceneObject()->SetActive(false);
    rig.fighter->sceneObject()->SetActive(true);
    EXPECT_EQ(rig.animator->currentStateName(0), "Idle");

    // Has to be set before the object is switched off; the first half of the test shows that Die
    // is lost otherwise.
    rig.animator->SetKeepAnimatorStateOnDisable(true);
    rig.animator->Play("Die");
    rig.fighter->sceneObject()->SetActive(false);
    rig.fighter->sceneObject()->SetActive(true);
    EXPECT_EQ(rig.animator->currentStateName(0), "Die");
}

TEST(AnimatorOverrideController, SwapsClipsByTheOriginalsName) {
    Rig rig;
    auto* aoc = Engine::AnimatorOverrideController::Create(rig.controller);
    auto* heavy = AnimationClip::Create("heavy", 1.5f);
    heavy->AddEvent({.time = 1.0f, .functionName = "HitEffect"});
    aoc->Set("attack", heavy);
    aoc->Set("no such clip", heavy);  // ignored
    // One entry for each of the five clips in the controller, whether replaced or not. The unknown
    // name adds none.
    EXPECT_EQ(aoc->overridesCount(), 5);

    std::vector<Engine::AnimatorOverrideController::Override> pairs;
    aoc->GetOverrides(pairs);
    ASSERT_EQ(pairs.size(), 5u);
    int replaced = 0;
    for (auto& [original, clip] : pairs) {
        // A null second member marks a clip that has no replacement; only attack has one.
        if (clip) {
            ++replaced;
            EXPECT_EQ(original, rig.attack);
            EXPECT_EQ(clip, heavy);
        }
    }
    EXPECT_EQ(replaced, 1);

    rig.animator->SetRuntimeAnimatorController(aoc);
    rig.animator->Play("Attack", -1, 0);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).length, 1.5f);
    // 0.6 s is past the original's hit at 0.5 s but before heavy's at 1.0 s. The next 0.5 s
    // reaches 1.1 s, still inside the 1.5 s clip, so the one call is heavy's own.
    rig.host.Advance(0.6);
    EXPECT_TRUE(rig.fighter->calls.empty()) << "the override's events replace the original's";
    rig.host.Advance(0.5);
    EXPECT_EQ(rig.fighter->calls.size(), 1u);

    // Every pair set to one clip, then cleared again through the list form.
    for (auto& pair : pairs) pair.second = heavy;
    aoc->ApplyOverrides(pairs);
    EXPECT_EQ(aoc->Get("idle"), heavy);
    // A null clip in the list takes the override away. Get then gives null and not the original
    // clip, while the list of clips keeps its five entries.
    for (auto& pair : pairs) pair.second = nullptr;
    aoc->ApplyOverrides(pairs);
    EXPECT_EQ(aoc->Get("idle"), nullptr);
    EXPECT_EQ(aoc->animationClips().size(), 5u);
}

}  // namespace
