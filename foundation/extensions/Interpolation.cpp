/*
 * Evaluates easing curves, either directly or through a table keyed by Type. The overloads that
 * take a parameter record divide time by its duration and then go through the same table lookup.
 * Only Lerp limits the eased value; the other paths return overshoot as it is.
 */
#include "foundation/extensions/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace Pelnor::Tools::Extensions {

namespace {
constexpr float kPi = 3.1415927f;
}

// Built once, on first use, and shared by all callers. SwingOut is overloaded, so its entry needs
// the cast to pick the one-argument form.
const std::map<Interpolation::Type, Interpolation::InterpolateFunc>& Interpolation::Interpolations() {
    static const std::map<Type, InterpolateFunc> table = {
        {Type::Lin, Lin},
        {Type::Sin, Sin},
        {Type::Cos, Cos},
        {Type::Exp, Exp},
        {Type::Smooth, Smooth},
        {Type::Smoother, Smoother},
        {Type::Boing, Boing},
        {Type::Circle, Circle},
        {Type::Swing, Swing},
        {Type::SwingIn, SwingIn},
        {Type::SwingOut, static_cast<float (*)(float)>(SwingOut)},
        {Type::BounceOut, BounceOut},
        {Type::CircleOut, CircleOut},
        {Type::Exp10Out, Exp10Out},
        {Type::Swing4Out, Swing4Out},
        {Type::SinOut, SinOut},
        {Type::Swing8Out, Swing8Out},
        {Type::Swing6Out, Swing6Out},
    };
    return table;
}

float Interpolation::Interpolate(Type interpolationType, float t) {
    const auto& table = Interpolations();
    auto it = table.find(interpolationType);
    // A type missing from the table behaves as linear.
    return it == table.end() ? t : it->second(t);
}

// Duration must not be 0. Time past the duration is not limited: 0.05 of 0.1 gives t = 0.5, but
// 0.2 gives t = 2.
float Interpolation::Interpolate(const InterpolationParam& param, float t) {
    return Interpolate(param.Type, t / param.Duration);
}

float Interpolation::Lerp(float t, float from, float to, const InterpolationParam& param) {
    // The clamp is on the eased value, so swings are cut off: SwingOut at 0.5 is 1.125 and becomes
    // 1, which returns the end value early.
    float f = std::clamp(Interpolate(param.Type, t / param.Duration), 0.0f, 1.0f);
    return from + (to - from) * f;
}

float Interpolation::Lin(float t) {
    return t;
}
float Interpolation::Sin(float t) {
    return std::sin(t * kPi / 2);
}
float Interpolation::SinOut(float t) {
    return std::sin(t * kPi / 2);
}
float Interpolation::Cos(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Interpolation::Smooth(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Interpolation::Exp(float t) {
    return t * t;
}
float Interpolation::Smoother(float t) {
    return t * t * t * (t * (6 * t - 15) + 10);
}

float Interpolation::Boing(float t) {
    // Needed because a negative base with the exponent 2.2 below would give NaN for t above 1.
    float c = std::clamp(t, 0.0f, 1.0f);
    double wave = std::sin((2.5f * c * c * c + 0.2f) * kPi * c);
    double tail = std::pow(1.0 - c, 2.2);
    return static_cast<float>((1 + 1.2f * (1 - c)) * (c + wave * tail));
}

float Interpolation::Circle(float t) {
    // Two quarter circles that meet at 0.5, where both formulas give 0.5. Far outside 0 to 1 the
    // square root gets a negative argument and yields NaN.
    if (t <= 0.5f) {
        float s = 2 * t;
        return (1 - std::sqrt(1 - s * s)) / 2;
    }
    float u = 2 * (t - 1);
    return (std::sqrt(1 - u * u) + 1) / 2;
}

float Interpolation::CircleOut(float t) {
    float u = t - 1;
    return std::sqrt(1 - u * u);
}

float Interpolation::Swing(float t) {
    if (t <= 0.5f) {
        float s = 2 * t;
        // Dips below 0 first, to -0.125 at t = 0.25; the second half mirrors it with 1.125 at t =
        // 0.75.
        return s * s * (4 * s - 3) / 2;
    }
    float u = 2 * (t - 1);
    return u * u * (4 * u + 3) / 2 + 1;
}

float Interpolation::SwingIn(float t) {
    return t * t * (3 * t - 2);
}
float Interpolation::SwingOut(float t) {
    float u = t - 1;
    return u * u * (3 * u + 2) + 1;
}
// A higher rate overshoots more: the peak is about 1.38 for rate 4, 1.65 for 6 and 1.94 for 8.
// Rate 2 equals the one-argument form.
float Interpolation::SwingOut(float t, float rate) {
    float u = t - 1;
    return u * u * ((rate + 1) * u + rate) + 1;
}
float Interpolation::Swing4Out(float t) {
    return SwingOut(t, 4);
}
float Interpolation::Swing6Out(float t) {
    return SwingOut(t, 6);
}
float Interpolation::Swing8Out(float t) {
    return SwingOut(t, 8);
}

float Interpolation::BounceOut(float t) {
    if (t == 1.0f) return 1;
    // Starts halfway through the first bounce, at its lowest point, so t = 0 gives x = 0.5 and a
    // result of 0.
    float a = BouncesWidths[0] / 2 + t;
    // These values stay in force once t passes the last bounce, at about 0.86; a height of 0 then
    // holds the result at 1.
    float w = BouncesWidths[3], h = 0;
    for (int i = 0; i < 4; ++i) {
        if (a <= BouncesWidths[i]) {
            w = BouncesWidths[i];
            h = BouncesHeights[i];
            break;
        }
        a -= BouncesWidths[i];
    }
    float x = a / w;
    // A parabola that is 1 at both edges of a bounce and 1 - h in its middle: the second bounce
    // drops to 0.74 at t = 0.34.
    return 1 - 4 * h * x * (1 - x);
}

float Interpolation::Exp10Out(float t) {
    // 2^-10 is what the decay still has left at t = 1. Subtracting it and rescaling makes the
    // curve run from 0 to 1 instead of stopping just short.
    float floor = std::exp2(-10.0f);
    return 1 - (std::exp2(-10 * t) - floor) / (1 - floor);
}

}  // namespace Pelnor::Tools::Extensions
