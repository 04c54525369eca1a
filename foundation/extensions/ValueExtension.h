// Value tweens that report an eased value once a frame over real time (so they run on while the
// game's time scale is 0), and small vector, rectangle and image-byte helpers. Main thread only.
//
// Random(v, rangeX, rangeY) adds the random offset to v. GetClosestPowerOf2 raises the platform's
// overflow error above 2^30, where no 32-bit power of two is large enough.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "foundation/extensions/Easings.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Extensions::ValueExtension {

using Pelnor::Services::GameTools::Easings;
using EasingFunctions = Easings::EasingFunctions;

inline constexpr Platform::Vector2 centeredPivot{0.5f, 0.5f};

// Each starts a routine on the dispatcher's host; its first pass comes at the next frame pass.
void IncrementTo(int32_t start, int32_t target, float duration, std::function<void(int32_t)> step,
                 std::function<void()> finish = {}, EasingFunctions easing = EasingFunctions::Linear);
void IncrementTo(float start, float target, float duration, std::function<void(float)> step,
                 std::function<void()> finish = {}, EasingFunctions easing = EasingFunctions::Linear);
void IncrementTo(Platform::Vector2 start, Platform::Vector2 target, float duration,
                 const std::function<void(Platform::Vector2)>& step, std::function<void()> finish = {},
                 EasingFunctions easing = EasingFunctions::Linear);
void IncrementTo(Platform::Vector3 start, Platform::Vector3 target, float duration,
                 const std::function<void(Platform::Vector3)>& step, std::function<void()> finish = {},
                 EasingFunctions easing = EasingFunctions::Linear);

Platform::Vector2 DegreeToVector2(float degree);
Platform::Vector2 RadianToVector2(float radian);
bool AlmostEqual(float a, float b, float epsilon);
Platform::Vector2 Rotate(Platform::Vector2 v, float degrees);
Platform::Vector2 Random(Platform::Vector2 v, float range);
Platform::Vector2 Random(Platform::Vector2 v, float rangeX, float rangeY);
// "0A-FF" -> {10, 255}; a piece that is no hexadecimal byte raises FormatException.
std::vector<uint8_t> ToByteArray(const std::string& str);
// The encoded image loaded into a new texture (which takes the image's own size); null when the
// bytes are no image.
std::shared_ptr<Engine::Texture2D> ToTexture2D(std::span<const uint8_t> bytes, int32_t width, int32_t height);
std::shared_ptr<Engine::Sprite> ToSprite(std::span<const uint8_t> bytes, int32_t width, int32_t height);
int32_t GetClosestPowerOf2(int32_t i);
Platform::Rect Rescaled(Platform::Rect rect, float multiplier);
Platform::Rect WithPadding(Platform::Rect rect, int32_t padding);

}  // namespace Pelnor::Tools::Extensions::ValueExtension
