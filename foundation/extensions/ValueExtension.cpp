/*
 * Runs value tweens as per-frame routines and holds small vector, rectangle, byte and image
 * helpers. The IncrementTo overloads all go through Start, which hands a Tween coroutine to the
 * main thread executor. Integers travel as truncated floats and vectors as a 0 to 1 fraction, and
 * each wrapper turns the float back into the caller's type. The remaining functions store nothing
 * here and can be called in any order.
 */
#include "foundation/extensions/ValueExtension.h"

#include <cmath>

#include "engine/core/Time.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Extensions::ValueExtension {

namespace {
using Pelnor::Tools::Runtime::MainThreadExecutor;

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first yield. A zero or negative duration skips the loop, so
// step gets only the target, followed by finish.
Engine::Routine Tween(float start, float target, float duration, bool truncate,
                      std::function<void(float)> step, std::function<void()> finish, EasingFunctions easing) {
    float diff = target - start, initial = start, timer = 0;
    float last = Engine::Time::realtimeSinceStartup();
    while (timer < duration) {
        float value = initial + Easings::Interpolate(timer / duration, easing) * diff;
        // Rounds toward zero: from 0 to 10, an eased fraction of 0.37 gives 3.7, reported as 3.
        if (truncate) value = std::trunc(value);
        step(value);
        co_yield nullptr;
        float now = Engine::Time::realtimeSinceStartup();
        timer += now - last;
        last = now;
    }
    // The loop only reports times before duration, so the exact target is reported here, ahead of
    // finish.
    step(target);
    if (finish) finish();
}

void Start(float start, float target, float duration, bool truncate, std::function<void(float)> step,
           std::function<void()> finish, EasingFunctions easing) {
    MainThreadExecutor::initMainThread(false);
    MainThreadExecutor::ExecuteRoutine(
        Tween(start, target, duration, truncate, std::move(step), std::move(finish), easing));
}
}  // namespace

void IncrementTo(int32_t start, int32_t target, float duration, std::function<void(int32_t)> step,
                 std::function<void()> finish, EasingFunctions easing) {
    Start(
        static_cast<float>(start), static_cast<float>(target), duration, true,
        [step = std::move(step), target](float v) {
            // A float holds every integer exactly only up to 2^24: target 16777217 becomes
            // 16777216, and this comparison gives the caller the true target back.
            step(v == static_cast<float>(target) ? target : static_cast<int32_t>(v));
        },
        std::move(finish), easing);
}

void IncrementTo(float start, float target, float duration, std::function<void(float)> step,
                 std::function<void()> finish, EasingFunctions easing) {
    Start(start, target, duration, false, std::move(step), std::move(finish), easing);
}

void IncrementTo(Platform::Vector2 start, Platform::Vector2 target, float duration,
                 const std::function<void(Platform::Vector2)>& step, std::function<void()> finish,
                 EasingFunctions easing) {
    // The [=] capture copies step although it is passed by reference, as the routine runs on after
    // this call returns. A fraction of 1 gives target itself, free of rounding in the sum.
    Start(
        0, 1, duration, false, [=](float v) { step(v == 1.0f ? target : start + (target - start) * v); },
        std::move(finish), easing);
}

void IncrementTo(Platform::Vector3 start, Platform::Vector3 target, float duration,
                 const std::function<void(Platform::Vector3)>& step, std::function<void()> finish,
                 EasingFunctions easing) {
    Start(
        0, 1, duration, false, [=](float v) { step(v == 1.0f ? target : start + (target - start) * v); },
        std::move(finish), easing);
}

Platform::Vector2 DegreeToVector2(float degree) {
    return RadianToVector2(degree * 0.017453292f);
}
Platform::Vector2 RadianToVector2(float radian) {
    return {std::cos(radian), std::sin(radian)};
}
bool AlmostEqual(float a, float b, float epsilon) {
    return std::fabs(a - b) < epsilon;
}

// Counter-clockwise with y up: (1, 0) by 90 degrees gives about (0, 1).
Platform::Vector2 Rotate(Platform::Vector2 v, float degrees) {
    float r = degrees * 0.017453292f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Platform::Vector2 Random(Platform::Vector2 v, float range) {
    return Random(v, range, range);
}
Platform::Vector2 Random(Platform::Vector2 v, float rangeX, float rangeY) {
    float x = std::fabs(rangeX), y = std::fabs(rangeY);
    return {v.x + Engine::Random::Range(-x, x), v.y + Engine::Random::Range(-y, y)};
}

std::vector<uint8_t> ToByteArray(const std::string& str) {
    std::vector<uint8_t> out;
    size_t from = 0;
    for (;;) {
        size_t dash = str.find('-', from);
        std::string piece = str.substr(from, dash == std::string::npos ? std::string::npos : dash - from);
        auto hex = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // -1 marks a bad piece. One digit is enough ("F" is 15), while an empty text or a trailing
        // dash gives an empty piece and so the exception.
        int value = piece.empty() || piece.size() > 2 ? -1 : 0;
        for (char c : piece) {
            int d = hex(c);
            if (d < 0 || value < 0) {
                value = -1;
                break;
            }
            value = value * 16 + d;
        }
        if (value < 0) throw Platform::FormatException("Could not find any recognizable digits.");
        out.push_back(static_cast<uint8_t>(value));
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    return out;
}

std::shared_ptr<Engine::Texture2D> ToTexture2D(std::span<const uint8_t> bytes, int32_t width,
                                               int32_t height) {
    auto texture = std::make_shared<Engine::Texture2D>(width > 0 ? width : 1, height > 0 ? height : 1);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::shared_ptr<Engine::Sprite> ToSprite(std::span<const uint8_t> bytes, int32_t width, int32_t height) {
    auto texture = ToTexture2D(bytes, width, height);
    if (!texture) return nullptr;
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)},
                                  centeredPivot);
}

int32_t GetClosestPowerOf2(int32_t i) {
    if (i <= 1) return 1;
    // Checked first, because doubling p past 2^30 would overflow before reaching i.
    if (i > (1 << 30))
        throw Platform::OverflowException("No 32-bit power of two is at least " + std::to_string(i) + ".");
    // For 5, p goes 1, 2, 4, 8 and 8 is returned; an exact power such as 8 returns itself.
    int32_t p = 1;
    while (p < i) p <<= 1;
    return p;
}

Platform::Rect Rescaled(Platform::Rect r, float m) {
    // Scales about the centre: x 0, width 10 and m 0.5 give x 2.5, width 5.
    return {r.x + (1 - m) * r.width / 2, r.y + (1 - m) * r.height / 2, r.width * m, r.height * m};
}

Platform::Rect WithPadding(Platform::Rect r, int32_t padding) {
    float p = static_cast<float>(padding);
    return {r.x - p, r.y - p, r.width + 2 * p, r.height + 2 * p};
}

}  // namespace Pelnor::Tools::Extensions::ValueExtension
