// Scale tweens: a transform's local scale moves to a target over a duration in scaled game
// time, shaped by an ease (out-quad unless told otherwise), with a callback when it ends.
// A tween starts at the first frame after the call, from the scale the transform has then, and
// ends exactly on its target; it is dropped without its callback when its object is destroyed
// or it is cancelled. Main thread only.
//
//   Engine::Tween::Scale(circle, Engine::Vector3{1, 1, 1}, 0.4f)
//       .SetEase(Engine::Ease::OutBack)
//       .SetOnComplete([this] { Shrink(); });
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Types.h"

namespace Engine {

class SceneObject;
class Transform;

enum class Ease : int32_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
std::string ToString(Ease ease);
// The eased progress at `t` in [0, 1]: 0 at 0 and 1 at 1 for every curve (back and elastic
// curves leave the range in between).
float EaseValue(Ease ease, float t);

struct TweenState;

// Refers to a running tween; a handle outlives its tween harmlessly.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetOnComplete(std::function<void()> onComplete);
    // True until the tween has ended, been cancelled or lost its object.
    bool isActive() const;
    float duration() const;
    Ease ease() const;
    void Cancel();

private:
    friend class Tween;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : state(std::move(s)) {}
    std::shared_ptr<TweenState> state;
};

class Tween {
public:
    // Throws ArgumentNullException for a null target. A duration of 0 or less ends at the
    // first step.
    static TweenHandle Scale(Transform* target, Vector3 to, float duration);
    static TweenHandle Scale(SceneObject* target, Vector3 to, float duration);
    // Cancels the tweens of `target`; with `callOnComplete` their callbacks run.
    static void Cancel(SceneObject* target, bool callOnComplete = false);
    static bool IsTweening(const SceneObject* target);
    static int32_t activeCount();
};

}  // namespace Engine
