/*
 * Checks scale tweens and the easing curves beneath them. Starting a tween returns a handle; the
 * host's clock then moves the object's scale along the curve until the duration is reached, when
 * the target is set and the completion callback runs. Cancelling a tween or destroying its object
 * ends it early, and the callback then runs only if the cancel asks for it. The curve test covers
 * what the tweens rely on: values that start at 0 and end at exactly 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/Tween.h"
#include "platform/core/Exceptions.h"
#include "tests/support/engine/TestHost.h"

namespace {

using Engine::Ease;
using Engine::Tween;
using Engine::Vector3;

TEST(Tween, ReachesItsTargetAtItsDurationAndCallsBackOnce) {
    TestHost host;
    auto& circle = host.Spawn("circle");
    circle.transform()->SetLocalScale({0, 0, 0});
    int completed = 0;
    auto handle = Tween::Scale(&circle, Vector3{1, 1, 1}, 0.4f).SetOnComplete([&] { ++completed; });
    EXPECT_EQ(handle.ease(), Ease::OutQuad) << "the default ease";

    host.Advance(0.2);
    const float x = circle.transform()->localScale().x;
    // Half of 0.4 s has passed, so OutQuad gives 1 - 0.5 x 0.5 = 0.75 of the way from 0 to 1.
    EXPECT_NEAR(x, Engine::EaseValue(Ease::OutQuad, 0.5f), 1e-4);
    EXPECT_EQ(completed, 0);
    host.Advance(0.2);
    EXPECT_EQ(circle.transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.isActive());
    host.Advance(0.5);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, CallbackCanChainTheNextTween) {
    TestHost host;
    auto& circle = host.Spawn("circle");
    circle.transform()->SetLocalScale({0, 0, 0});
    std::vector<float> ends;
    Tween::Scale(&circle, Vector3{1, 1, 1}, 0.4f).SetOnComplete([&] {
        ends.push_back(Engine::Time::time());
        // Starts a tween from inside the callback of another on the same object, so the set of
        // running tweens must be able to grow while it is being stepped.
        Tween::Scale(&circle, Vector3{0, 0, 0}, 0.3f).SetOnComplete([&] {
            ends.push_back(Engine::Time::time());
        });
    });
    host.Advance(0.8);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 0.4f, 1e-4);
    EXPECT_NEAR(ends[1], 0.7f, 1e-4) << "the second tween counts from the frame after the first ended";
    EXPECT_EQ(circle.transform()->localScale(), (Vector3{0, 0, 0}));
}

TEST(Tween, BackOutOvershootsBeforeSettling) {
    TestHost host;
    auto& square = host.Spawn("square");
    square.transform()->SetLocalScale({0, 0, 0});
    Tween::Scale(square.transform(), Vector3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    float peak = 0;
    // 30 frames are the whole 0.5 s. The overshoot lies in the middle, so the peak has to be
    // sampled frame by frame.
    for (int i = 0; i < 30; ++i) {
        host.RunFrames(1);
        peak = std::max(peak, square.transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(square.transform()->localScale().x, 1.0f);
}

TEST(Tween, DestroyingTheObjectKillsItsTweenWithoutTheCallback) {
    TestHost host;
    auto& square = host.Spawn("square");
    int completed = 0;
    auto handle = Tween::Scale(&square, Vector3{2, 2, 2}, 0.5f).SetOnComplete([&] { ++completed; });
    host.Advance(0.1);
    EXPECT_TRUE(Tween::IsTweening(&square));
    Engine::Destroy(&square);
    host.Advance(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(handle.isActive());
    // This count is not tied to one object, so 0 shows that the tween is gone and not merely idle.
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST(Tween, CancelStopsWithOrWithoutTheCallbackAndNullIsRefused) {
    TestHost host;
    auto& square = host.Spawn("square");
    int completed = 0;
    Tween::Scale(&square, Vector3{2, 2, 2}, 0.5f).SetOnComplete([&] { ++completed; });
    Tween::Cancel(&square);
    host.Advance(1.0);
    EXPECT_EQ(completed, 0);
    // Cancelling leaves the scale where it was; no step had run, so it is still the initial 1.
    EXPECT_EQ(square.transform()->localScale(), (Vector3{1, 1, 1}));
    Tween::Scale(&square, Vector3{2, 2, 2}, 0.5f).SetOnComplete([&] { ++completed; });
    // The callback runs inside Cancel itself, since no time passes before the check.
    Tween::Cancel(&square, true);
    EXPECT_EQ(completed, 1);
    // Scale also accepts a transform, so a bare nullptr would be ambiguous; the cast picks the
    // overload.
    EXPECT_THROW(Tween::Scale(static_cast<Engine::SceneObject*>(nullptr), Vector3{}, 1),
                 Platform::ArgumentNullException);
}

TEST(Tween, ZeroDurationEndsAtTheFirstStep) {
    TestHost host;
    auto& square = host.Spawn("square");
    int completed = 0;
    // Elapsed time divided by a duration of 0 gives no usable progress, so this case must count as
    // finished at once.
    Tween::Scale(&square, Vector3{3, 3, 3}, 0).SetOnComplete([&] { ++completed; });
    host.RunFrames(1);
    EXPECT_EQ(square.transform()->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completed, 1);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Relies on InOutBounce being the last curve and on the values running from 0 without gaps; a
    // curve added after it would not be checked.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Engine::EaseValue(ease, 0), 0.0f) << Engine::ToString(ease);
        EXPECT_EQ(Engine::EaseValue(ease, 1), 1.0f) << Engine::ToString(ease);
        // Each curve is continuous: no jump between neighbouring samples.
        float last = 0;
        for (int k = 1; k <= 200; ++k) {
            float v = Engine::EaseValue(ease, k / 200.0f);
            // The limit of 0.2 per 1/200 step leaves room for steep curves but catches a jump
            // between two pieces of one.
            EXPECT_LT(std::fabs(v - last), 0.2f) << Engine::ToString(ease) << " at " << k;
            last = v;
        }
    }
    EXPECT_NEAR(Engine::EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(Engine::EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(Engine::EaseValue(Ease::Linear, 0.3f), 0.3f, 1e-6);
    EXPECT_NEAR(Engine::EaseValue(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
    EXPECT_EQ(Engine::ToString(Ease::OutBack), "OutBack");
}

}  // namespace
