// Thirty-one easing curves mapping progress p (0 at the start, 1 at the end) to eased progress,
// in 32-bit float arithmetic. Interpolate picks one by EasingFunctions; values outside 1..30
// (Linear included) return p.
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::Services::GameTools {

// Everything here is static and the only data are two constants, so calls share no state. A curve
// knows nothing of time: the caller divides elapsed time by duration first, so 0.5 s into a 2 s
// move is p = 0.25.
class Easings {
public:
    // Values run on from Linear = 0 without gaps, in families of three ordered in, out, in-out,
    // which makes SineEaseIn 13 and BounceEaseInOut 30. A member inserted in the middle renumbers
    // all those after it and changes the meaning of any stored number. The fixed int32_t base lets
    // any 32-bit number be cast to this type, so unlisted values can reach Interpolate.
    enum class EasingFunctions : int32_t {
        Linear,
        QuadraticEaseIn,
        QuadraticEaseOut,
        QuadraticEaseInOut,
        CubicEaseIn,
        CubicEaseOut,
        CubicEaseInOut,
        QuarticEaseIn,
        QuarticEaseOut,
        QuarticEaseInOut,
        QuinticEaseIn,
        QuinticEaseOut,
        QuinticEaseInOut,
        SineEaseIn,
        SineEaseOut,
        SineEaseInOut,
        CircularEaseIn,
        CircularEaseOut,
        CircularEaseInOut,
        ExponentialEaseIn,
        ExponentialEaseOut,
        ExponentialEaseInOut,
        ElasticEaseIn,
        ElasticEaseOut,
        ElasticEaseInOut,
        BackEaseIn,
        BackEaseOut,
        BackEaseInOut,
        BounceEaseIn,
        BounceEaseOut,
        BounceEaseInOut,
    };
    // Both constants are rounded to float and lie slightly above the true values, so results at
    // the ends of a sine curve can miss 0 or 1 by a tiny amount.
    static constexpr float PI = 3.1415927f;
    static constexpr float HALFPI = 1.5707964f;

    static float Interpolate(float p, EasingFunctions easingFunction);

    static float Linear(float p);
    static float QuadraticEaseIn(float p);
    static float QuadraticEaseOut(float p);
    static float QuadraticEaseInOut(float p);
    static float CubicEaseIn(float p);
    static float CubicEaseOut(float p);
    static float CubicEaseInOut(float p);
    static float QuarticEaseIn(float p);
    static float QuarticEaseOut(float p);
    static float QuarticEaseInOut(float p);
    static float QuinticEaseIn(float p);
    static float QuinticEaseOut(float p);
    static float QuinticEaseInOut(float p);
    static float SineEaseIn(float p);
    static float SineEaseOut(float p);
    static float SineEaseInOut(float p);
    static float CircularEaseIn(float p);
    static float CircularEaseOut(float p);
    static float CircularEaseInOut(float p);
    static float ExponentialEaseIn(float p);
    static float ExponentialEaseOut(float p);
    static float ExponentialEaseInOut(float p);
    static float ElasticEaseIn(float p);
    static float ElasticEaseOut(float p);
    static float ElasticEaseInOut(float p);
    static float BackEaseIn(float p);
    static float BackEaseOut(float p);
    static float BackEaseInOut(float p);
    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

// Being in the namespace of Easings, it is found by an unqualified call from other namespaces too.
std::string ToString(Easings::EasingFunctions value);

}  // namespace Pelnor::Services::GameTools
