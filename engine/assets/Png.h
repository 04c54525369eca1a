// PNG encoding and decoding of RGBA8 images. Safe on any thread (no engine objects involved).
//
//   Engine::Png::Image image = Engine::Png::Decode(bytes);   // FormatException when not a sound PNG
//   std::vector<uint8_t> file = Engine::Png::Encode(image);
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Png {

// Four bytes per pixel (red, green, blue, alpha; not premultiplied), rows from the top down as
// the file stores them.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Images larger than these are refused before any pixel memory is taken, so a small file that
// declares huge dimensions cannot exhaust memory.
struct Limits {
    int32_t maxWidth = 16384;
    int32_t maxHeight = 16384;
    int64_t maxPixels = 16384LL * 4096;  // 256 MB of RGBA8
};

// Whether the bytes start with the PNG signature.
bool HasSignature(std::span<const uint8_t> bytes);

// Every PNG colour type and bit depth is converted to 8-bit RGBA. Raises FormatException for bytes
// that are not a PNG, a truncated or damaged file, or an image beyond `limits`; never returns an
// empty image.
Image Decode(std::span<const uint8_t> bytes, const Limits& limits = {});

// Raises ArgumentException when the size is not positive or `rgba` does not hold exactly
// width * height * 4 bytes, and InvalidOperationException when the encoder fails.
std::vector<uint8_t> Encode(const Image& image);

}  // namespace Engine::Png
