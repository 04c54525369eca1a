/*
 * Checks Engine::Png from both sides: images encoded and decoded again, files that libpng writes
 * directly in other colour models, and files whose bytes are cut, flipped or given another
 * declared size. The helpers build these inputs in memory, so no test touches the disk. The tests
 * compare sizes and RGBA bytes, or expect FormatException from Decode and ArgumentException from
 * Encode. Random pixels come from fixed seeds, so a failing case repeats exactly.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>

#include "engine/assets/Png.h"
#include "platform/core/Exceptions.h"

using Engine::Png::Image;
using Platform::FormatException;

namespace {

// The standard fixes the output of mt19937 for a seed, so the same arguments give the same pixels
// on every platform. Width is widened to size_t before the multiplication, so the byte count is
// not computed in 32 bits.
Image RandomImage(int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 rng(seed);
    Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (auto& b : image.rgba) b = static_cast<uint8_t>(rng());
    return image;
}

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores integers with the most significant byte first: 0x01020304 becomes 1, 2, 3, 4.
void PutBig32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// A valid file whose header is rewritten to declare another size (with a matching checksum), as a
// hostile or broken file would.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the CRC covers type + data.
    PutBig32(&file[16], width);
    PutBig32(&file[20], height);
    // The 17 bytes are the four type letters and 13 bytes of header data, which puts the checksum
    // at 12 + 17 = 29. It must be computed after both sizes are written, or the file would fail on
    // its checksum and never reach the size check.
    PutBig32(&file[29], Crc32(&file[12], 17));
    return file;
}

// Writes with the library directly, in a colour model our encoder never produces.
std::vector<uint8_t> EncodeWithFormat(uint32_t format, int32_t w, int32_t h,
                                      const std::vector<uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the space needed; the second call writes the file and
    // sets the final size. A row stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

}  // namespace

TEST(Png, RoundTripKeepsSizeAndEveryByte) {
    for (auto [w, h] : {std::pair{1, 1}, {4, 2}, {37, 19}, {256, 3}}) {
        Image image = RandomImage(w, h, static_cast<uint32_t>(w * 1000 + h));
        auto file = Engine::Png::Encode(image);
        ASSERT_TRUE(Engine::Png::HasSignature(file));
        Image back = Engine::Png::Decode(file);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        // Alpha is random too, so equality also proves that the colour of transparent pixels
        // survives.
        EXPECT_EQ(back.rgba, image.rgba) << w << "x" << h;
    }
}

TEST(Png, OtherColourModelsDecodeToRgba) {
    // Two grey pixels, then two opaque RGB pixels.
    Image grey = Engine::Png::Decode(EncodeWithFormat(PNG_FORMAT_GRAY, 2, 1, {0, 200}));
    EXPECT_EQ(grey.rgba, (std::vector<uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
    Image rgb = Engine::Png::Decode(EncodeWithFormat(PNG_FORMAT_RGB, 1, 2, {1, 2, 3, 250, 251, 252}));
    EXPECT_EQ(rgb.rgba, (std::vector<uint8_t>{1, 2, 3, 255, 250, 251, 252, 255}));
}

TEST(Png, TruncatedDamagedAndForeignBytesFailCleanly) {
    auto file = Engine::Png::Encode(RandomImage(64, 64, 5));
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'},
        std::vector<uint8_t>(file.begin(), file.begin() + 8),   // the signature alone
        std::vector<uint8_t>(file.begin(), file.begin() + 30),  // inside the header
        std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)),
    };
    auto damaged = file;
    damaged[file.size() / 2] ^= 0x5a;  // inside the compressed data: the chunk checksum fails
    bad.push_back(damaged);
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(Engine::Png::Decode(bad[i]), FormatException) << "case " << i;
}

TEST(Png, DeclaredSizesBeyondTheLimitsAreRefusedBeforeDecoding) {
    auto file = Engine::Png::Encode(RandomImage(2, 2, 1));
    // Huge in one dimension, and within each dimension but too many pixels together.
    for (auto [w, h] : {std::pair{20000u, 1u}, {1u, 20000u}, {16000u, 16000u}}) {
        try {
            Engine::Png::Decode(WithDeclaredSize(file, w, h));
            ADD_FAILURE() << w << "x" << h << " decoded";
        } catch (const FormatException& e) {
            // The text is checked because the file holds only 2x2 pixels of data: a decoder that
            // ignored the limits would fail as well, but later and with another message.
            EXPECT_NE(std::string(e.what()).find("beyond the allowed size"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Engine::Png::Decode(WithDeclaredSize(file, 1u << 30, 1u << 30)), FormatException);
    Engine::Png::Limits small{8, 8, 64};
    EXPECT_THROW(Engine::Png::Decode(Engine::Png::Encode(RandomImage(9, 1, 2)), small), FormatException);
    // 8x8 meets each limit exactly (8, 8 and 64 pixels) and passes, so the limits are inclusive;
    // 9x1 has few pixels but is one too wide.
    EXPECT_NO_THROW(Engine::Png::Decode(Engine::Png::Encode(RandomImage(8, 8, 2)), small));
}

TEST(Png, EncodeRefusesInconsistentImages) {
    EXPECT_THROW(Engine::Png::Encode(Image{0, 1, {}}), Platform::ArgumentException);
    // 2x2 pixels need 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_THROW(Engine::Png::Encode(Image{2, 2, std::vector<uint8_t>(15)}), Platform::ArgumentException);
}
