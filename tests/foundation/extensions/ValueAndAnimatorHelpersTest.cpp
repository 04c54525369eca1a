/*
 * Runs the tweening, value and animator helpers against a simulated host whose clock the tests
 * move by hand. Callbacks record values or times, and the checks after each advance of the clock
 * decide whether they came at the right moment. A host has to exist before anything is spawned or
 * started. The animator tests share a rig with a 2 s clip that leads into a 1 s clip, so the
 * expected times follow from these two lengths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/media/Animator.h"
#include "foundation/extensions/AnimatorHelpers.h"
#include "foundation/extensions/ValueExtension.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

namespace VE = Pelnor::Tools::Extensions::ValueExtension;

namespace {

TEST(ValueExtension, IntTweenReportsZeroFirstAndEndsOnTargetInRealTime) {
    TestHost host;
    std::vector<int32_t> steps;
    int finished = 0;
    Engine::Time::SetTimeScale(0);  // real time: runs on at a time scale of 0
    VE::IncrementTo(
        0, 10, 1.0f, [&](int32_t v) { steps.push_back(v); }, [&] { ++finished; },
        VE::EasingFunctions::QuadraticEaseIn);
    // Half a second longer than the tween, so a second finish call or a late step would show up.
    host.Advance(1.5);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 10);
    EXPECT_EQ(finished, 1);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1], steps[i]);
    // Quadratic easing gives 10 * t * t, so t = 0.9 gives 8.1, cut to 8. Only the closing report
    // can be 10.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 10), 1)
        << "the truncated eased values stay below 10 until the end";
}

TEST(ValueExtension, ZeroDurationReportsOnlyTheTarget) {
    TestHost host;
    std::vector<float> steps;
    VE::IncrementTo(1.0f, 2.0f, 0, [&](float v) { steps.push_back(v); });
    // The extra frames show that no further report follows the first one.
    host.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<float>{2.0f}));
}

TEST(ValueExtension, SmallHelpers) {
    EXPECT_EQ(VE::GetClosestPowerOf2(5), 8);
    EXPECT_EQ(VE::GetClosestPowerOf2(8), 8);
    EXPECT_EQ(VE::GetClosestPowerOf2(0), 1);
    // The largest power of two an int32_t can hold. One more would need 2^31, so the next line
    // expects an overflow error.
    EXPECT_EQ(VE::GetClosestPowerOf2(1 << 30), 1 << 30);
    EXPECT_THROW(VE::GetClosestPowerOf2((1 << 30) + 1), Platform::OverflowException);
    EXPECT_EQ(VE::ToByteArray("0A-FF"), (std::vector<uint8_t>{10, 255}));
    EXPECT_THROW(VE::ToByteArray("0A-XY"), Platform::FormatException);
    // A quarter turn takes the x axis to the y axis. The tolerance absorbs the rounding of the
    // sine and cosine.
    auto r = VE::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // Scales about the centre (5, 10): the size becomes 5 by 10, so the corner moves to 5 - 2.5
    // and 10 - 5.
    EXPECT_EQ(VE::Rescaled({0, 0, 10, 20}, 0.5f), (Platform::Rect{2.5f, 5, 5, 10}));
    // The tolerance is exclusive: a difference of exactly 0.5 is not within 0.5.
    EXPECT_FALSE(VE::AlmostEqual(1, 1.5f, 0.5f));
    EXPECT_EQ(VE::ToTexture2D(std::vector<uint8_t>{1, 2, 3}, 4, 4), nullptr);
}

// Members are built in declaration order, so the host stands before the controller and clips are
// created and is destroyed after the other members.
struct Rig {
    TestHost host;
    Engine::Animator* animator = nullptr;
    Engine::AnimatorController* controller = Engine::AnimatorController::Create("c");
    Engine::AnimationClip* longClip = Engine::AnimationClip::Create("long", 2.0f);
    Engine::AnimationClip* shortClip = Engine::AnimationClip::Create("short", 1.0f);
    Rig() {
        host.SetFrameTime(1.0 / 50.0);
        animator = &host.Spawn("a").AddComponent<Engine::Animator>();
        controller->AddState("Long", longClip);
        controller->AddState("Short", shortClip);
        // The exit time is a fraction of the clip, so 1 means one full pass of the long clip, 2 s.
        controller->AddTransition("Long", "Short", {.hasExitTime = true, .exitTime = 1});
        animator->SetRuntimeAnimatorController(controller);
    }
};

TEST(AnimatorControllerExtensions, NextClipFinishedRunsOneLengthOfTheNextClipAfterTheSwitch) {
    Rig rig;
    float ranAt = -1;
    AnimatorControllerExtensions::OnNextClipFinished(rig.animator, [&] { ranAt = Engine::Time::time(); });
    rig.host.Advance(4.0);
    // The 2 s clip plus one length of the 1 s clip gives 3 s; the tolerance is five frames of 0.02
    // s. The starting value of -1 fails if the callback never runs.
    EXPECT_NEAR(ranAt, 3.0f, 0.1f) << "the 2 s clip switches to the 1 s clip at about 2 s";
}

TEST(AnimatorControllerExtensions, NoClipMeansNoCall) {
    TestHost host;
    auto& a = host.Spawn("empty").AddComponent<Engine::Animator>();
    bool ran = false;
    AnimatorControllerExtensions::OnClipFinished(&a, [&] { ran = true; });
    host.Advance(3.0);
    EXPECT_FALSE(ran);
}

TEST(AnimatorControllerExtensions, OverridesByBaseClipName) {
    Rig rig;
    auto* aoc = AnimatorControllerExtensions::GetOverrideController(rig.controller);
    auto* replacement = Engine::AnimationClip::Create("replacement", 0.5f);
    // A name that matches no base clip changes nothing and raises no error.
    AnimatorControllerExtensions::ReplaceAnimationBy(aoc, "nothing", replacement);
    EXPECT_EQ(aoc->Get("long"), nullptr);
    AnimatorControllerExtensions::ReplaceAnimationBy(aoc, "long", replacement);
    EXPECT_EQ(aoc->Get("long"), replacement);
    AnimatorControllerExtensions::ReplaceAllAnimationsBy(aoc,
                                                         {{"short", replacement}, {"short", rig.longClip}});
    EXPECT_EQ(aoc->Get("short"), rig.longClip) << "a later entry for the same name wins";
}

TEST(AnimatorUtils, PlayAndWaitEndsOnceTheStateHasPlayedThrough) {
    Rig rig;
    bool done = false;
    // The lambda captures nothing and takes pointers as parameters: a coroutine copies its
    // parameters into its frame, while captures would stay in the temporary closure, which is gone
    // once this statement ends.
    rig.animator->StartRoutine([](Engine::Animator* a, bool* done) -> Engine::Routine {
        co_yield Pelnor::Tools::Extensions::AnimatorUtils::PlayAndWaitAnimationEnd(a, "Short", 0);
        *done = true;
    }(rig.animator, &done));
    // 0.8 s is short of the 1 s clip; the next 0.4 s brings the total to 1.2 s, past its end.
    rig.host.Advance(0.8);
    EXPECT_FALSE(done);
    rig.host.Advance(0.4);
    EXPECT_TRUE(done);
}

}  // namespace
