/*
 * Implements the texture that scripts read, write, resize and exchange as PNG. Pixels are held as
 * RGBA8 whatever the format says; the format decides whether the CPU may read them and whether
 * alpha is kept. Reads pass through RequireCpuAccess, while the SetPixel family asks only for the
 * readable flag, and its colours go through Stored. LoadImage replaces size, content, format and
 * flags together, and is the one operation here that can make an unreadable texture readable
 * again.
 */
#include "engine/assets/Texture2D.h"

#include <cstring>

#include "engine/assets/Png.h"
#include "engine/assets/RenderTexture.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

namespace Engine {

using Platform::Color;
using Platform::Color32;

// The switch has no default, so a value outside the enumerators falls through to its number: 7
// gives "7".
std::string ToString(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24:
            return "RGB24";
        case TextureFormat::RGBA32:
            return "RGBA32";
        case TextureFormat::ARGB32:
            return "ARGB32";
        case TextureFormat::DXT1:
            return "DXT1";
        case TextureFormat::DXT5:
            return "DXT5";
        case TextureFormat::BGRA32:
            return "BGRA32";
        case TextureFormat::PVRTC_RGB2:
            return "PVRTC_RGB2";
        case TextureFormat::PVRTC_RGBA2:
            return "PVRTC_RGBA2";
        case TextureFormat::PVRTC_RGB4:
            return "PVRTC_RGB4";
        case TextureFormat::PVRTC_RGBA4:
            return "PVRTC_RGBA4";
        case TextureFormat::ETC_RGB4:
            return "ETC_RGB4";
        case TextureFormat::ETC2_RGBA8:
            return "ETC2_RGBA8";
        case TextureFormat::ASTC_4x4:
            return "ASTC_4x4";
    }
    return std::to_string(static_cast<int32_t>(format));
}

bool IsCompressed(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24:
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::BGRA32:
            return false;
        // Formats not listed above count as compressed, so an enumerator added later is refused
        // for CPU reads until it is listed here.
        default:
            return true;
    }
}

// LoadImage and EncodeToPNG copy whole rows between Color32 and byte buffers with memcpy and count
// four bytes to a pixel.
static_assert(sizeof(Color32) == 4, "pixels are copied as four bytes each");

namespace {
// Decides both the initial fill and whether Stored keeps alpha. Unlisted formats count as having
// alpha.
bool FormatHasAlpha(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24:
        case TextureFormat::DXT1:
        case TextureFormat::PVRTC_RGB2:
        case TextureFormat::PVRTC_RGB4:
        case TextureFormat::ETC_RGB4:
            return false;
        default:
            return true;
    }
}
}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format)
    : Texture(width, height, FormatHasAlpha(format) ? Color32{0, 0, 0, 0} : Color32{0, 0, 0, 255}),
      textureFormat(format),
      hasAlpha(FormatHasAlpha(format)) {}

// Two gates for reading: the readable flag first, then the format. Writers call this only once
// they know the flag is false, so the first gate throws and a compressed format alone never stops
// them.
void Texture2D::RequireCpuAccess(const char* operation) const {
    if (!readable)
        throw Platform::InvalidOperationException(
            std::string(operation) + ": texture '" + name() +
            "' is not readable; its memory cannot be accessed from scripts.");
    if (IsCompressed(textureFormat))
        throw Platform::InvalidOperationException(std::string(operation) + ": texture '" + name() +
                                                  "' has the format " + formatName() +
                                                  ", which the CPU cannot read.");
}

void Texture2D::CheckBlock(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const {
    // In 64 bits, so that huge arguments cannot wrap around into range.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || int64_t{x} + blockWidth > width() ||
        int64_t{y} + blockHeight > height())
        throw Platform::ArgumentOutOfRangeException("x", "The pixel block is outside the texture.");
}

// Keeps the pixels of a format without alpha opaque: writing (10, 20, 30, 0) to an RGB24 texture
// stores (10, 20, 30, 255).
Color32 Texture2D::Stored(Color32 color) const {
    if (!hasAlpha) color.a = 255;
    return color;
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width(), height());
}

std::vector<Color> Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const {
    RequireCpuAccess("GetPixels");
    CheckBlock(x, y, blockWidth, blockHeight);
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    // CheckBlock has bounded y + blockHeight and x + blockWidth by the texture's size, so these
    // 32-bit sums cannot overflow. Colours come out row by row from the bottom, the order
    // SetPixels expects.
    for (int32_t row = y; row < y + blockHeight; ++row)
        for (int32_t col = x; col < x + blockWidth; ++col)
            out.push_back(
                Pixels()[static_cast<size_t>(row) * static_cast<size_t>(width()) + static_cast<size_t>(col)]
                    .ToColor());
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    RequireCpuAccess("GetPixels32");
    return Pixels();
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
    RequireCpuAccess("GetPixel");
    // On a texture 4 wide, x = -1 reads column 0 and x = 9 reads column 3. SetPixel differs: it
    // drops such coordinates.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)].ToColor();
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, width(), height(), colors);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                          const std::vector<Color>& colors) {
    if (!readable) RequireCpuAccess("SetPixels");
    CheckBlock(x, y, blockWidth, blockHeight);
    // The last check before the first write, so a refused call leaves the pixels as they were. It
    // also bounds the index i below.
    if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
        throw Platform::ArgumentException("The colour count does not match the block size.", "colors");
    size_t i = 0;
    // For a 2 x 2 block at (1, 1) in a texture 4 wide, colors[2] starts the second row, at (1, 2),
    // which is index 2 * 4 + 1 = 9.
    for (int32_t row = y; row < y + blockHeight; ++row)
        for (int32_t col = x; col < x + blockWidth; ++col)
            Pixels()[static_cast<size_t>(row) * static_cast<size_t>(width()) + static_cast<size_t>(col)] =
                Stored(Color32::From(colors[i++]));
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (!readable) RequireCpuAccess("SetPixels32");
    if (colors.size() != Pixels().size())
        throw Platform::ArgumentException("The colour count does not match the texture size.", "colors");
    for (size_t i = 0; i < colors.size(); ++i) Pixels()[i] = Stored(colors[i]);
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color) {
    if (!readable) RequireCpuAccess("SetPixel");
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    Pixels()[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] =
        Stored(Color32::From(color));
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    // Only the flag changes; the stored pixels stay in place. Passing false does not make an
    // unreadable texture readable again.
    if (makeNoLongerReadable) readable = false;
}

void Texture2D::ReadPixels(Platform::Rect source, int32_t destX, int32_t destY, bool /*recalculateMipMaps*/) {
    RenderTexture* target = RenderTexture::active();
    // Tested before readability, so with no active target this is the error raised even for an
    // unreadable texture.
    if (!target) throw Platform::InvalidOperationException("ReadPixels: no render target is active.");
    RequireCpuAccess("ReadPixels");
    // Whole pixels, truncated; checked as floats first so that no cast can overflow.
    for (float v : {source.x, source.y, source.width, source.height})
        if (!(v > -1.0f && v < static_cast<float>(MaxSize) + 1.0f))
            throw Platform::ArgumentOutOfRangeException("source",
                                                        "The area to read is outside the render target.");
    // The fraction is cut off: 2.7 becomes 2, and -0.5 passes the test above and becomes 0. The
    // 64-bit values also keep the sums with destX and destY below from wrapping.
    auto sx = static_cast<int64_t>(source.x), sy = static_cast<int64_t>(source.y);
    auto sw = static_cast<int64_t>(source.width), sh = static_cast<int64_t>(source.height);
    if (sx < 0 || sy < 0 || sw < 0 || sh < 0 || sx + sw > target->width() || sy + sh > target->height())
        throw Platform::ArgumentOutOfRangeException("source",
                                                    "The area to read is outside the render target.");
    if (destX < 0 || destY < 0 || destX + sw > width() || destY + sh > height())
        throw Platform::ArgumentOutOfRangeException("destX", "The area to write is outside the texture.");
    // Pixels() is protected and cannot be called from here on an object of another derived class;
    // the static PixelsOf in the base reaches them.
    const auto& from = PixelsOf(*target);
    // Both areas were checked in full beforehand, so the copy never stops halfway. Rows run bottom
    // up in both images and need no flip.
    for (int64_t row = 0; row < sh; ++row)
        for (int64_t col = 0; col < sw; ++col)
            Pixels()[static_cast<size_t>((destY + row) * width() + destX + col)] =
                Stored(from[static_cast<size_t>((sy + row) * target->width() + sx + col)]);
}

void Texture2D::Resize(int32_t newWidth, int32_t newHeight) {
    RequireCpuAccess("Resize");
    CheckSize(newWidth, newHeight);
    // Resample builds a new vector from the old size and pixels before Reinitialise replaces them.
    // The format and the alpha rule stay as they were.
    Reinitialise(newWidth, newHeight, Resample(Pixels(), width(), height(), newWidth, newHeight));
}

// Needs no CPU access, so it also works on an unreadable or compressed texture. Decoding goes into
// a local image, which leaves the texture alone when the bytes are rejected; exceptions other than
// FormatException pass to the caller.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    Png::Image image;
    try {
        image = Png::Decode(bytes);
    } catch (const Platform::FormatException&) {
        return false;
    }
    std::vector<Color32> content(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    // With 3 rows, file row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int32_t y = 0; y < image.height; ++y)  // the file's rows run top down, ours bottom up
        std::memcpy(&content[static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width)],
                    &image.rgba[static_cast<size_t>(y) * rowBytes], rowBytes);
    // Comes before the format and flags are set, so if the size is refused here they still
    // describe the old content.
    Reinitialise(image.width, image.height, std::move(content));
    textureFormat = TextureFormat::RGBA32;
    hasAlpha = true;
    readable = !markNonReadable;
    return true;
}

// Turns the access exception into a log entry and an empty result, so callers test for an empty
// vector instead of catching.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    try {
        RequireCpuAccess("EncodeToPNG");
    } catch (const Platform::InvalidOperationException& e) {
        Debug::LogError(e.what());
        return {};
    }
    Png::Image image;
    image.width = width();
    image.height = height();
    image.rgba.resize(static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4);
    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    // The reverse of the flip in LoadImage: our bottom row 0 becomes the last row of the file.
    for (int32_t y = 0; y < height(); ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(height() - 1 - y) * rowBytes],
                    &Pixels()[static_cast<size_t>(y) * static_cast<size_t>(width())], rowBytes);
    return Png::Encode(image);
}

}  // namespace Engine
