/*
 * Gives a text a repeatable colour: the text is hashed over its UTF-16 units, the hash is read as
 * a fraction of the colour circle, and that hue goes through the HSV to RGB conversion. The steps
 * are pure functions without shared state, so each can also be called alone.
 */
#include "foundation/extensions/ColorExtensions.h"

#include <cmath>

#include "foundation/extensions/Utf8Text.h"

namespace ColorExtensions {

Platform::Color WithAlpha(Platform::Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

int32_t GetHashCode(std::string_view text) {
    uint32_t h = 0;  // unsigned, so the wrap-around is defined
    Pelnor::Tools::Extensions::ForEachUtf16Unit(text, [&](char16_t unit) { h = h * 31u + unit; });
    return static_cast<int32_t>(h);
}

int32_t GetHashCode(const char* text) {
    return text ? GetHashCode(std::string_view(text)) : 0;
}

float UniqueHue(int32_t hash) {
    // Going through uint32_t keeps the hue from turning negative: hash -1 becomes 4294967295,
    // which rounds to 2^32 as a float and gives hue 1.0, later turned to about 0.139.
    float hue = static_cast<float>(static_cast<uint32_t>(hash)) * 0x1p-32f;
    // 220/360 as a single: the hue 0.6111111 itself is turned too.
    if (static_cast<double>(hue) >= static_cast<double>(0.6111111f)) {
        hue += 0.1388889f;
        if (hue > 1.0f) hue -= 1.0f;
    }
    return hue;
}

Platform::Color HSVToRGB(float hue, float saturation, float value) {
    if (saturation == 0.0f) return {value, value, value, 1.0f};
    const float scaled = hue * 6.0f;
    const float sector = std::floor(scaled);
    const float f = scaled - sector;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    Platform::Color c;
    // Hue 1.0 gives sector 6, and the remainder brings it back to case 0, the same red as hue 0.
    // Hue 0.5 gives sector 3 with f = 0, so q equals value and the result is cyan at full
    // saturation.
    switch (static_cast<int>(sector) % 6) {
        case 0:
            c = {value, t, p, 1.0f};
            break;
        case 1:
            c = {q, value, p, 1.0f};
            break;
        case 2:
            c = {p, value, t, 1.0f};
            break;
        case 3:
            c = {p, q, value, 1.0f};
            break;
        case 4:
            c = {t, p, value, 1.0f};
            break;
        default:
            c = {value, p, q, 1.0f};
            break;
    }
    const auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    return {clamp(c.r), clamp(c.g), clamp(c.b), 1.0f};
}

Platform::Color GetUniqueColor(std::string_view text, float saturation, float brightness) {
    return HSVToRGB(UniqueHue(GetHashCode(text)), saturation, brightness);
}

}  // namespace ColorExtensions
