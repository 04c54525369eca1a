/*
 * Animates the local scale of transforms over scaled time, along a chosen easing curve.
 * Tween::Scale creates a TweenState that is shared by the returned handle and the host's
 * TweenRunner, which the MediaDriver steps once a frame. Handles and Tween::Cancel end a tween by
 * setting its done flag; the runner takes it out of the list at the end of its next step, so
 * queries have to check the flag too.
 */
#include "engine/media/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/HostLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/media/MediaDriver.h"
#include "platform/core/Exceptions.h"

namespace Engine {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;

// Four parabolic arcs, each touching 1 at its ends. The comma expressions first shift t to the
// middle of the arc, then evaluate it: at t = 1.5 / 2.75 the shifted t is 0 and the result is the
// arc's low point, 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// In, out and in-out forms of a power curve.
float PowerIn(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float PowerOut(float t, int n) {
    return 1 - std::pow(1 - t, static_cast<float>(n));
}
float PowerInOut(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

}  // namespace

// The table is indexed by the enum's numeric value, so its order must match the enum. A value
// outside it, negative ones included, comes back as its number.
std::string ToString(Ease ease) {
    static const char* const names[] = {
        "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
        "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce", "InOutBounce"};
    const auto i = static_cast<size_t>(ease);
    return i < std::size(names) ? names[i] : std::to_string(static_cast<int32_t>(ease));
}

// Maps progress to eased progress. The input is clamped to 0..1, but the Back and Elastic curves
// return values outside that range in between, so a scale can pass its goal for a while.
float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // Both ends are returned exactly, as some formulas miss them: InExpo would give 2^-10, about
    // 0.001, at 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuart:
            return PowerIn(t, 4);
        case Ease::OutQuart:
            return PowerOut(t, 4);
        case Ease::InOutQuart:
            return PowerInOut(t, 4);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives 0.3377 - 0.4254, about -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float s = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // The in form is the out form turned around in time and value; the in-out form below
            // squeezes one of each into half the range.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Shared by the handle and the runner, so a handle remains usable after the runner has dropped the
// tween. Once done is set, the runner no longer touches the target for it.
struct TweenState {
    Ref<Transform> target;
    Vector3 from;
    Vector3 to;
    float duration = 0;
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    int32_t createdFrame = 0;
    bool started = false;
    bool done = false;
};

namespace {

// The host's running tweens; host-local, so it goes with the host.
class TweenRunner : public Object, public MediaStepper {
public:
    // Registers for the runner's whole life, so it is stepped even while no tween runs.
    TweenRunner() {
        SetName("TweenRunner");
        MediaDriver::Add(this);
    }
    ~TweenRunner() override { MediaDriver::Remove(this); }

    std::vector<std::shared_ptr<TweenState>> tweens;

    void MediaStep(float deltaTime, float) override {
        const int32_t frame = Time::frameCount();
        // A callback may start tweens: they join after this pass.
        const auto running = tweens;
        for (const auto& t : running) {
            if (t->done) continue;
            Transform* target = t->target.get();
            // A tween whose target is gone ends without calling onComplete.
            if (!target) {
                t->done = true;
                continue;
            }
            // A tween does not advance in the frame that created it, whether it was made before or
            // during this step.
            if (t->createdFrame == frame) continue;
            if (!t->started) {
                // The start scale is read at the first step, not at creation, so a scale set in
                // the meantime is where the tween begins.
                t->from = target->localScale();
                t->started = true;
            }
            t->elapsed += deltaTime;
            // Summed frame times can fall a hair short: three steps of 0.1f add up to slightly
            // less than 0.3f, and without the tolerance the tween would need a fourth frame. A
            // duration of zero or less finishes at the first step.
            if (t->duration <= 0 || t->elapsed + 1e-6 >= t->duration) {
                // Sets the goal itself rather than an interpolated value, so no rounding error
                // remains.
                target->SetLocalScale(t->to);
                // Set before the callback, so that inside it the tween already counts as finished.
                t->done = true;
                if (t->onComplete) {
                    // An exception is logged here so that the remaining tweens still get their
                    // step.
                    try {
                        t->onComplete();
                    } catch (...) {
                        Debug::LogException(std::current_exception());
                    }
                }
                continue;
            }
            // With OutQuad, 0.25 s into 0.5 s gives p = 0.75, so a scale going from 1 to 3 stands
            // at 2.5.
            const float p = EaseValue(t->ease, static_cast<float>(t->elapsed / t->duration));
            target->SetLocalScale(t->from + (t->to - t->from) * p);
        }
        std::erase_if(tweens, [](const std::shared_ptr<TweenState>& t) { return t->done; });
    }
};

// Uses Find, so that asking about or cancelling tweens does not create a runner.
TweenRunner* FindRunner() {
    return HostLocal<TweenRunner>::Find();
}

bool Targets(const TweenState& t, const SceneObject* object) {
    const Transform* target = t.target.get();
    return !t.done && target && target->sceneObject() == object;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease value) {
    // The curve is read at each step, so changing it midway takes effect at the next one. On an
    // empty handle the setters do nothing.
    if (state) state->ease = value;
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (state) state->onComplete = std::move(onComplete);
    return *this;
}

bool TweenHandle::isActive() const {
    return state && !state->done && state->target.get();
}
float TweenHandle::duration() const {
    return state ? state->duration : 0.0f;
}
Ease TweenHandle::ease() const {
    return state ? state->ease : Ease::OutQuad;
}

// Leaves the scale where it is and does not call onComplete; the runner drops the tween at its
// next step.
void TweenHandle::Cancel() {
    if (state) state->done = true;
}

// Throws for a null or destroyed target. Tweens already running on the target are not cancelled:
// they step in order of creation, so the scale written last in a frame is the newest tween's.
TweenHandle Tween::Scale(Transform* target, Vector3 to, float duration) {
    if (!target || !IsAlive(target)) throw Platform::ArgumentNullException("target");
    auto state = std::make_shared<TweenState>();
    state->target = Ref<Transform>(target);
    state->to = to;
    state->duration = duration;
    state->createdFrame = Time::frameCount();
    HostLocal<TweenRunner>::Get().tweens.push_back(state);
    return TweenHandle(state);
}

TweenHandle Tween::Scale(SceneObject* target, Vector3 to, float duration) {
    if (!target || !IsAlive(target)) throw Platform::ArgumentNullException("target");
    return Scale(target->transform(), to, duration);
}

void Tween::Cancel(SceneObject* target, bool callOnComplete) {
    TweenRunner* r = FindRunner();
    if (!r || !target) return;
    // Works on a copy because a callback may start tweens and so change the list. A tween started
    // that way on the same object is not in the copy and survives this call.
    const auto running = r->tweens;
    for (const auto& t : running) {
        if (!Targets(*t, target)) continue;
        t->done = true;
        if (callOnComplete && t->onComplete) t->onComplete();
    }
}

bool Tween::IsTweening(const SceneObject* target) {
    TweenRunner* r = FindRunner();
    if (!r || !target) return false;
    return std::any_of(r->tweens.begin(), r->tweens.end(),
                       [target](const auto& t) { return Targets(*t, target); });
}

// Leaves out finished tweens and those with a destroyed target, which stay in the list until the
// runner's next step.
int32_t Tween::activeCount() {
    TweenRunner* r = FindRunner();
    if (!r) return 0;
    return static_cast<int32_t>(std::count_if(r->tweens.begin(), r->tweens.end(),
                                              [](const auto& t) { return !t->done && t->target.get(); }));
}

}  // namespace Engine
