/*
 * Maps a progress p to an eased value along one of 31 curves, which Interpolate picks by enum
 * value. The curves are pure functions that run from 0 at p = 0 to 1 at p = 1, apart from
 * rounding. None of them clamps p, and the elastic and back curves leave the 0 to 1 range on their
 * way. The in-out forms fit an in curve into the first half and an out curve into the second.
 */
#include "foundation/extensions/Easings.h"

#include <cmath>

namespace Pelnor::Services::GameTools {

namespace {
using E = Easings::EasingFunctions;
// Indexed by the enum's number, so the order here has to follow EasingFunctions.
constexpr const char* kNames[] = {
    "Linear",
    "QuadraticEaseIn",
    "QuadraticEaseOut",
    "QuadraticEaseInOut",
    "CubicEaseIn",
    "CubicEaseOut",
    "CubicEaseInOut",
    "QuarticEaseIn",
    "QuarticEaseOut",
    "QuarticEaseInOut",
    "QuinticEaseIn",
    "QuinticEaseOut",
    "QuinticEaseInOut",
    "SineEaseIn",
    "SineEaseOut",
    "SineEaseInOut",
    "CircularEaseIn",
    "CircularEaseOut",
    "CircularEaseInOut",
    "ExponentialEaseIn",
    "ExponentialEaseOut",
    "ExponentialEaseInOut",
    "ElasticEaseIn",
    "ElasticEaseOut",
    "ElasticEaseInOut",
    "BackEaseIn",
    "BackEaseOut",
    "BackEaseInOut",
    "BounceEaseIn",
    "BounceEaseOut",
    "BounceEaseInOut",
};
}  // namespace

std::string ToString(Easings::EasingFunctions value) {
    auto i = static_cast<int32_t>(value);
    // 30 is the last index of kNames; a value outside is given as digits, 31 as "31". A new curve
    // needs its name, this bound and a case in Interpolate changed together.
    return i >= 0 && i <= 30 ? kNames[i] : std::to_string(i);
}

float Easings::Interpolate(float p, EasingFunctions f) {
    switch (f) {
        case E::QuadraticEaseIn:
            return QuadraticEaseIn(p);
        case E::QuadraticEaseOut:
            return QuadraticEaseOut(p);
        case E::QuadraticEaseInOut:
            return QuadraticEaseInOut(p);
        case E::CubicEaseIn:
            return CubicEaseIn(p);
        case E::CubicEaseOut:
            return CubicEaseOut(p);
        case E::CubicEaseInOut:
            return CubicEaseInOut(p);
        case E::QuarticEaseIn:
            return QuarticEaseIn(p);
        case E::QuarticEaseOut:
            return QuarticEaseOut(p);
        case E::QuarticEaseInOut:
            return QuarticEaseInOut(p);
        case E::QuinticEaseIn:
            return QuinticEaseIn(p);
        case E::QuinticEaseOut:
            return QuinticEaseOut(p);
        case E::QuinticEaseInOut:
            return QuinticEaseInOut(p);
        case E::SineEaseIn:
            return SineEaseIn(p);
        case E::SineEaseOut:
            return SineEaseOut(p);
        case E::SineEaseInOut:
            return SineEaseInOut(p);
        case E::CircularEaseIn:
            return CircularEaseIn(p);
        case E::CircularEaseOut:
            return CircularEaseOut(p);
        case E::CircularEaseInOut:
            return CircularEaseInOut(p);
        case E::ExponentialEaseIn:
            return ExponentialEaseIn(p);
        case E::ExponentialEaseOut:
            return ExponentialEaseOut(p);
        case E::ExponentialEaseInOut:
            return ExponentialEaseInOut(p);
        case E::ElasticEaseIn:
            return ElasticEaseIn(p);
        case E::ElasticEaseOut:
            return ElasticEaseOut(p);
        case E::ElasticEaseInOut:
            return ElasticEaseInOut(p);
        case E::BackEaseIn:
            return BackEaseIn(p);
        case E::BackEaseOut:
            return BackEaseOut(p);
        case E::BackEaseInOut:
            return BackEaseInOut(p);
        case E::BounceEaseIn:
            return BounceEaseIn(p);
        case E::BounceEaseOut:
            return BounceEaseOut(p);
        case E::BounceEaseInOut:
            return BounceEaseInOut(p);
        // Linear has no case of its own and ends here, as does a value outside the enum.
        default:
            return p;
    }
}

float Easings::Linear(float p) {
    return p;
}
float Easings::QuadraticEaseIn(float p) {
    return p * p;
}
float Easings::QuadraticEaseOut(float p) {
    // This is 1 - (1 - p)^2 multiplied out: p = 0.5 gives -(0.5 * -1.5) = 0.75.
    return -(p * (p - 2));
}
float Easings::QuadraticEaseInOut(float p) {
    // Both halves give 0.5 at p = 0.5, so the curve has no jump where the formula changes.
    return p < 0.5f ? 2 * p * p : (-2 * p * p) + (4 * p) - 1;
}
float Easings::CubicEaseIn(float p) {
    return p * p * p;
}
float Easings::CubicEaseOut(float p) {
    float f = p - 1;
    return f * f * f + 1;
}
float Easings::CubicEaseInOut(float p) {
    if (p < 0.5f) return 4 * p * p * p;
    // f runs from -1 to 0 over the second half: p = 0.75 gives f = -0.5 and a result of 0.5 *
    // -0.125 + 1 = 0.9375.
    float f = 2 * p - 2;
    return 0.5f * f * f * f + 1;
}
float Easings::QuarticEaseIn(float p) {
    return p * p * p * p;
}
float Easings::QuarticEaseOut(float p) {
    float f = p - 1;
    // The factor (1 - p) is -f and supplies the minus sign that an even power loses: p = 0.5 gives
    // -0.125 * 0.5 + 1 = 0.9375.
    return f * f * f * (1 - p) + 1;
}
float Easings::QuarticEaseInOut(float p) {
    if (p < 0.5f) return 8 * p * p * p * p;
    float f = p - 1;
    return -8 * f * f * f * f + 1;
}
float Easings::QuinticEaseIn(float p) {
    return p * p * p * p * p;
}
float Easings::QuinticEaseOut(float p) {
    float f = p - 1;
    return f * f * f * f * f + 1;
}
float Easings::QuinticEaseInOut(float p) {
    if (p < 0.5f) return 16 * p * p * p * p * p;
    float f = 2 * p - 2;
    return 0.5f * f * f * f * f * f + 1;
}
float Easings::SineEaseIn(float p) {
    return std::sin((p - 1) * HALFPI) + 1;
}
float Easings::SineEaseOut(float p) {
    return std::sin(p * HALFPI);
}
float Easings::SineEaseInOut(float p) {
    return 0.5f * (1 - std::cos(p * PI));
}
float Easings::CircularEaseIn(float p) {
    // p above 1 makes the root's argument negative and the result NaN, so the caller has to keep p
    // in range.
    return 1 - std::sqrt(1 - p * p);
}
float Easings::CircularEaseOut(float p) {
    return std::sqrt((2 - p) * p);
}
float Easings::CircularEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * (p * p)));
    // The root's argument is 0 at p = 0.5, which gives 0.5 and meets the first half; at p = 1 it
    // is 1, which gives 1.
    return 0.5f * (std::sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}
float Easings::ExponentialEaseIn(float p) {
    // The formula alone would start at 2^-10, about 0.001, so 0 is returned directly.
    return p == 0.0f ? p : std::exp2(10 * (p - 1));
}
float Easings::ExponentialEaseOut(float p) {
    // The same gap lies at the end here: without the test p = 1 would give about 0.999.
    return p == 1.0f ? p : 1 - std::exp2(-10 * p);
}
float Easings::ExponentialEaseInOut(float p) {
    if (p == 0.0f || p == 1.0f) return p;
    if (p < 0.5f) return 0.5f * std::exp2((20 * p) - 10);
    return -0.5f * std::exp2((-20 * p) + 10) + 1;
}
float Easings::ElasticEaseIn(float p) {
    // The sine swings through 13 quarter turns while the power of two grows from about 0.001 to 1.
    // It stands at its peak when p = 1, so the curve ends on 1.
    return std::sin(13 * HALFPI * p) * std::exp2(10 * (p - 1));
}
float Easings::ElasticEaseOut(float p) {
    return std::sin(-13 * HALFPI * (p + 1)) * std::exp2(-10 * p) + 1;
}
float Easings::ElasticEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * std::sin(13 * HALFPI * (2 * p)) * std::exp2(10 * ((2 * p) - 1));
    // The 2 inside the bracket is halved to the end value 1. At p = 0.5 the sine is -1 and the
    // power 1, so the result is 0.5 * (-1 + 2) = 0.5.
    return 0.5f * (std::sin(-13 * HALFPI * ((2 * p - 1) + 1)) * std::exp2(-10 * (2 * p - 1)) + 2);
}
float Easings::BackEaseIn(float p) {
    // Pulls back below 0 before rising: p = 0.5 gives 0.125 - 0.5 = -0.375.
    return p * p * p - p * std::sin(p * PI);
}
float Easings::BackEaseOut(float p) {
    float f = 1 - p;
    // The in curve mirrored, so it overshoots instead: p = 0.5 gives 1.375.
    return 1 - (f * f * f - f * std::sin(f * PI));
}
float Easings::BackEaseInOut(float p) {
    if (p < 0.5f) {
        float f = 2 * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    // f falls from 1 to 0 over the second half: p = 0.75 gives f = 0.5 and a result of 0.5 * 1.375
    // + 0.5 = 1.1875.
    float f = 1 - (2 * p - 1);
    return 0.5f * (1 - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}
float Easings::BounceEaseIn(float p) {
    return 1 - BounceEaseOut(1 - p);
}
float Easings::BounceEaseOut(float p) {
    // Four parabolas that meet at height 1, where the bounces touch: p = 4/11 gives 121 * (16/121)
    // / 16 = 1. The tests must stay in ascending order, since each relies on the earlier ones
    // having returned.
    if (p < 4 / 11.0f) return (121 * p * p) / 16.0f;
    if (p < 8 / 11.0f) return (363 / 40.0f * p * p) - (99 / 10.0f * p) + 17 / 5.0f;
    if (p < 9 / 10.0f) return (4356 / 361.0f * p * p) - (35442 / 1805.0f * p) + 16061 / 1805.0f;
    return (54 / 5.0f * p * p) - (513 / 25.0f * p) + 268 / 25.0f;
}
float Easings::BounceEaseInOut(float p) {
    // p = 0.25 asks BounceEaseIn for 0.5, which is 1 - 0.71875 = 0.28125, and halves it to
    // 0.140625.
    if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2);
    return 0.5f * BounceEaseOut(p * 2 - 1) + 0.5f;
}

}  // namespace Pelnor::Services::GameTools
