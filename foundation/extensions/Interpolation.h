// Eighteen interpolation curves over t (0 to 1), a table of them by Type, and a parameter record
// that normalises time by a duration.
// CircleOut is the standard circular ease-out sqrt(1 - (t - 1)^2) (0 at 0, 1 at 1), so it behaves
// like every other curve of the table.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace Pelnor::Tools::Extensions {

class Interpolation {
public:
    enum class Type : int32_t {
        Lin = 0,
        Sin = 1,
        Cos = 2,
        Exp = 3,
        Smooth = 4,
        Smoother = 5,
        Boing = 6,
        Circle = 7,
        Swing = 8,
        SwingIn = 9,
        SwingOut = 10,
        BounceOut = 11,
        CircleOut = 12,
        Exp10Out = 13,
        Swing4Out = 14,
        SinOut = 15,
        Swing8Out = 16,
        Swing6Out = 17,
    };
    using InterpolateFunc = std::function<float(float)>;
    struct InterpolationParam {
        float Duration = 0.1f;
        Interpolation::Type Type = Interpolation::Type::Exp;
    };

    static const std::map<Type, InterpolateFunc>& Interpolations();
    static constexpr float BouncesWidths[4] = {0.34f, 0.34f, 0.2f, 0.15f};
    static constexpr float BouncesHeights[4] = {1.0f, 0.26f, 0.11f, 0.03f};

    static float Interpolate(Type interpolationType, float t);
    static float Interpolate(const InterpolationParam& param, float t);
    static float Lerp(float t, float from, float to, const InterpolationParam& param);

    static float Lin(float t);
    static float Sin(float t);
    static float SinOut(float t);
    static float Cos(float t);
    static float Smooth(float t);
    static float Exp(float t);
    static float Smoother(float t);
    static float Boing(float t);
    static float Circle(float t);
    static float CircleOut(float t);
    static float Swing(float t);
    static float SwingIn(float t);
    static float SwingOut(float t);
    static float SwingOut(float t, float rate);
    static float Swing4Out(float t);
    static float Swing6Out(float t);
    static float Swing8Out(float t);
    static float BounceOut(float t);
    static float Exp10Out(float t);
};

}  // namespace Pelnor::Tools::Extensions
