// Colour helpers: a colour with another alpha, and a colour that is always the same for the same
// text (the editor colours its group headers with it). Any thread.
//
//   Platform::Color header = ColorExtensions::GetUniqueColor("Audio", 0.6f, 1.0f);
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace ColorExtensions {

Platform::Color WithAlpha(Platform::Color c, float alpha);

// h = h * 31 + u over the text's UTF-16 code units, wrapping at 32 bits; 0 for null or empty text.
// Stable across runs and machines (unlike a salted string hash).
int32_t GetHashCode(std::string_view text);
int32_t GetHashCode(const char* text);

// The hue comes from the text's hash; hues from 220 degrees up are turned by 50 degrees, so no
// colour falls in [220, 270) degrees. Alpha 1.
Platform::Color GetUniqueColor(std::string_view text, float saturation, float brightness);

// The hue (0 to 1) GetUniqueColor uses for a hash, and the standard HSV to RGB conversion.
float UniqueHue(int32_t hash);
Platform::Color HSVToRGB(float hue, float saturation, float value);

}  // namespace ColorExtensions
