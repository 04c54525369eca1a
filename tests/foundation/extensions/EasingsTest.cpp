/*
 * Checks two families of easing curves at their fixed points, 0 at the start and 1 at the end, and
 * the fallback for unknown curve values. Between those points some curves leave the 0 to 1 range,
 * which is expected of the curve but not of Interpolation::Lerp with the curve tested here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/extensions/Easings.h"
#include "foundation/extensions/Interpolation.h"

using Pelnor::Services::GameTools::Easings;
using Pelnor::Tools::Extensions::Interpolation;

namespace {

TEST(Easings, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Casts each number from 0 to 30 to a curve, so this bound must follow the enum; 31 serves
    // below as an unknown value.
    for (int i = 0; i <= 30; ++i) {
        auto f = static_cast<Easings::EasingFunctions>(i);
        EXPECT_NEAR(Easings::Interpolate(0, f), 0, 1e-4) << ToString(f);
        EXPECT_NEAR(Easings::Interpolate(1, f), 1, 1e-4) << ToString(f);
    }
}

TEST(Easings, LinearAndUnknownReturnProgressAndBackCurvesOvershoot) {
    EXPECT_EQ(Easings::Interpolate(0.3f, Easings::EasingFunctions::Linear), 0.3f);
    EXPECT_EQ(Easings::Interpolate(0.3f, static_cast<Easings::EasingFunctions>(31)), 0.3f);
    EXPECT_EQ(Easings::BounceEaseOut(1), 1.0f);
    EXPECT_LT(Easings::BackEaseIn(0.2f), 0.0f);
    EXPECT_GT(Easings::BackEaseOut(0.8f), 1.0f);
}

TEST(Interpolation, CurvesLerpAndTable) {
    using T = Interpolation::Type;
    for (T t : {T::Lin, T::Sin, T::Cos, T::Exp, T::Smooth, T::Smoother, T::Boing, T::Circle, T::Swing,
                T::SwingIn, T::SwingOut, T::BounceOut, T::CircleOut, T::Exp10Out, T::Swing4Out, T::SinOut,
                T::Swing8Out, T::Swing6Out}) {
        EXPECT_NEAR(Interpolation::Interpolate(t, 0), 0, 1e-4) << static_cast<int>(t);
        EXPECT_NEAR(Interpolation::Interpolate(t, 1), 1, 1e-4) << static_cast<int>(t);
    }
    EXPECT_EQ(Interpolation::Interpolate(static_cast<T>(99), 0.42f), 0.42f);
    // This bounce has already settled at 1 by 0.9.
    EXPECT_EQ(Interpolation::BounceOut(0.9f), 1.0f);
    Interpolation::InterpolationParam swing{1.0f, T::Swing4Out};
    // Near t = 0.7 the raw curve is above 1, so an unbounded blend would pass 20; Lerp has to hold
    // the result within its ends.
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        float v = Interpolation::Lerp(t, 10, 20, swing);
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 20);
    }
    EXPECT_GT(Interpolation::Swing4Out(0.7f), 1.0f) << "the curve itself overshoots";
}

}  // namespace
