/*
 * Converts between PNG bytes and RGBA8 pixels through libpng's simplified interface. Decode checks
 * the signature, reads the header, applies the limits and then takes memory for the pixels. Encode
 * checks the image, writes into a buffer of worst-case size and trims it. In both, an ImageGuard
 * owns the libpng state, so it is freed on a normal return and on a throw alike.
 */
#include "engine/assets/Png.h"

#include <png.h>

#include <cstring>
#include <string>

#include "platform/core/Exceptions.h"

namespace Engine::Png {

namespace {
constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The simplified libpng interface keeps its own error recovery, so no long jump crosses our frames.
struct ImageGuard {
    png_image image;
    ImageGuard() {
        // libpng expects a zeroed structure with its version set before the first call; zeroing
        // also makes the destructor's free harmless when no read or write has begun.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageGuard() { png_image_free(&image); }
    std::string Message() const {
        return image.message[0] ? std::string(image.message) : std::string("unknown error");
    }
};
}  // namespace

bool HasSignature(std::span<const uint8_t> bytes) {
    // The size is tested first, so memcmp does not read past a short span.
    return bytes.size() >= sizeof(Signature) && std::memcmp(bytes.data(), Signature, sizeof(Signature)) == 0;
}

Image Decode(std::span<const uint8_t> bytes, const Limits& limits) {
    if (!HasSignature(bytes)) throw Platform::FormatException("The data is not a PNG image.");
    ImageGuard guard;
    if (!png_image_begin_read_from_memory(&guard.image, bytes.data(), bytes.size()))
        throw Platform::FormatException("The PNG image could not be read: " + guard.Message() + ".");
    // Held in 64 bits so the product below cannot overflow. With the default limits, 16384 x 16384
    // passes both side checks but gives 268435456 pixels, above the 67108864 allowed, and is
    // refused.
    const int64_t width = guard.image.width, height = guard.image.height;
    if (width < 1 || height < 1 || width > limits.maxWidth || height > limits.maxHeight ||
        width * height > limits.maxPixels)
        throw Platform::FormatException("The PNG image is " + std::to_string(width) + " x " +
                                        std::to_string(height) + " pixels, beyond the allowed size.");
    guard.image.format = PNG_FORMAT_RGBA;
    Image result;
    result.width = static_cast<int32_t>(width);
    result.height = static_cast<int32_t>(height);
    result.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!png_image_finish_read(&guard.image, nullptr, result.rgba.data(), 0, nullptr))
        throw Platform::FormatException("The PNG image could not be read: " + guard.Message() + ".");
    return result;
}

std::vector<uint8_t> Encode(const Image& image) {
    if (image.width < 1 || image.height < 1)
        throw Platform::ArgumentException("The image size must be positive.", "image");
    // The encoder receives a bare pointer and no length, so a short buffer would be read past its
    // end.
    if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        throw Platform::ArgumentException("The pixel data does not match the image size.", "image");
    ImageGuard guard;
    guard.image.width = static_cast<png_uint_32>(image.width);
    guard.image.height = static_cast<png_uint_32>(image.height);
    guard.image.format = PNG_FORMAT_RGBA;
    // An upper bound for the file; the write replaces `size` with the bytes really used, which the
    // resize then keeps.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(guard.image);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&guard.image, out.data(), &size, 0, image.rgba.data(), 0, nullptr))
        throw Platform::InvalidOperationException("PNG encoding failed: " + guard.Message() + ".");
    out.resize(size);
    return out;
}

}  // namespace Engine::Png
