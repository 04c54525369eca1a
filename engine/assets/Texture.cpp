/*
 * Holds the pixel storage shared by the engine's images and the resampler that scales it.
 * Construction and Reinitialise both go through CheckSize before they touch the pixels, which
 * keeps the pixel count equal to width times height. Resample is static and works on plain pixel
 * vectors: AxisTaps plans the reads for each axis, a horizontal pass gathers weighted floats, and
 * a vertical pass turns them back into bytes.
 */
#include "engine/assets/Texture.h"

#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"

namespace Engine {

using Platform::Color32;

Texture::Texture(int32_t width, int32_t height, Color32 fill) {
    CheckSize(width, height);
    textureWidth = width;
    textureHeight = height;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

void Texture::CheckSize(int32_t width, int32_t height) {
    if (width < 1 || width > MaxSize)
        throw Platform::ArgumentOutOfRangeException(
            "width",
            "Texture width must be 1 to " + std::to_string(MaxSize) + ", not " + std::to_string(width) + ".");
    if (height < 1 || height > MaxSize)
        throw Platform::ArgumentOutOfRangeException("height", "Texture height must be 1 to " +
                                                                  std::to_string(MaxSize) + ", not " +
                                                                  std::to_string(height) + ".");
}

void Texture::Reinitialise(int32_t width, int32_t height, std::vector<Color32> content) {
    // Checked first, so a refused size throws with the old size and content still in place.
    CheckSize(width, height);
    textureWidth = width;
    textureHeight = height;
    pixels = std::move(content);
    // Forces the count to match the size whatever the length of the content; missing pixels are
    // value-initialised and surplus ones dropped.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

namespace {

// One source position along an axis and its share of the output; the weights for one output
// position add up to 1, apart from rounding.
struct Tap {
    int32_t index;
    float weight;
};

// For each output position along one axis, the source positions it reads and their weights:
// linear interpolation between the two nearest pixel centres when enlarging, the share of each
// source pixel in the covered span when shrinking.
std::vector<std::vector<Tap>> AxisTaps(int32_t sourceSize, int32_t size) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(size));
    const double scale = static_cast<double>(sourceSize) / size;
    for (int32_t i = 0; i < size; ++i) {
        auto& list = taps[static_cast<size_t>(i)];
        if (scale <= 1.0) {
            // Maps the output pixel's centre into source coordinates. From 2 pixels to 4 the scale
            // is 0.5: output 1 lands at 0.25 and reads pixel 0 by 0.75 and pixel 1 by 0.25. Output
            // 0 lands at -0.25, which the clamp moves to 0 so that the edge pixel is read alone.
            double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(sourceSize - 1));
            auto left = static_cast<int32_t>(std::floor(centre));
            int32_t right = std::min(left + 1, sourceSize - 1);
            auto t = static_cast<float>(centre - left);
            list.push_back({left, 1.0f - t});
            if (t > 0) list.push_back({right, t});
            continue;
        }
        // The output pixel covers the source span from..to. From 3 pixels to 2 the scale is 1.5:
        // output 0 covers 0 to 1.5 and takes 2/3 of pixel 0 and 1/3 of pixel 1.
        const double from = i * scale, to = (i + 1) * scale;
        // The test against sourceSize keeps rounding in `to` from adding a read past the last
        // pixel.
        for (auto s = static_cast<int32_t>(std::floor(from)); s < to && s < sourceSize; ++s) {
            double overlap = std::min<double>(s + 1, to) - std::max<double>(s, from);
            if (overlap > 0) list.push_back({s, static_cast<float>(overlap / scale)});
        }
    }
    return taps;
}

// Colour sums weighted by alpha, with the alpha sum beside them for dividing back out. Float, so
// that nothing is rounded between the two passes.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

}  // namespace

std::vector<Color32> Texture::Resample(const std::vector<Color32>& source, int32_t sourceWidth,
                                       int32_t sourceHeight, int32_t width, int32_t height) {
    CheckSize(width, height);
    if (width == sourceWidth && height == sourceHeight) return source;
    auto columns = AxisTaps(sourceWidth, width);
    auto rows = AxisTaps(sourceHeight, height);
    // Horizontal pass into premultiplied floats, then the vertical pass back to bytes.
    std::vector<Premultiplied> across(static_cast<size_t>(width) * static_cast<size_t>(sourceHeight));
    for (int32_t y = 0; y < sourceHeight; ++y) {
        const Color32* row = source.data() + static_cast<size_t>(y) * static_cast<size_t>(sourceWidth);
        Premultiplied* out = across.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            Premultiplied sum;
            for (const Tap& t : columns[static_cast<size_t>(x)]) {
                const Color32& c = row[t.index];
                // Alpha counts as part of the weight. Halving opaque red beside fully transparent
                // green gives a = 127.5 and r = 255 * 127.5, so the division at the end restores
                // red 255 with alpha 128 and no green.
                float wa = t.weight * c.a;
                sum.r += c.r * wa;
                sum.g += c.g * wa;
                sum.b += c.b * wa;
                sum.a += wa;
            }
            out[x] = sum;
        }
    }
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    std::vector<Color32> result(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            Premultiplied sum;
            for (const Tap& t : rows[static_cast<size_t>(y)]) {
                const Premultiplied& p = across[static_cast<size_t>(t.index) * static_cast<size_t>(width) +
                                                static_cast<size_t>(x)];
                sum.r += p.r * t.weight;
                sum.g += p.g * t.weight;
                sum.b += p.b * t.weight;
                sum.a += p.a * t.weight;
            }
            Color32& out =
                result[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Where everything read was transparent there is no colour to recover, and dividing
            // would be 0 / 0.
            if (sum.a <= 0) {
                out = {0, 0, 0, 0};
                continue;
            }
            out = {toByte(sum.r / sum.a), toByte(sum.g / sum.a), toByte(sum.b / sum.a), toByte(sum.a)};
        }
    }
    return result;
}

}  // namespace Engine
