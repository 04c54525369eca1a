/*
 * Tests the CPU side of Texture2D (pixel access, PNG encoding and loading, resizing) and the
 * Sprite that refers to a part of a texture. Most tests start from Gradient, whose pixels carry
 * their own coordinates, so a swapped axis, a flipped row or a shifted block shows up as a wrong
 * colour. Results are mostly compared as Color32 bytes. Misuse is expected to throw, except in
 * EncodeToPNG, which logs an error and returns nothing, and LoadImage, which returns false.
 */
#include <gtest/gtest.h>

#include "engine/assets/Png.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"

using Engine::Texture2D;
using Engine::TextureFormat;
using Platform::Color;
using Platform::Color32;

namespace {

// A texture whose every pixel tells its position: red = x, green = y.
std::shared_ptr<Texture2D> Gradient(int32_t w, int32_t h) {
    auto texture = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> pixels;
    // Rows run from the lowest up, as SetPixels32 expects, so pixel (x, y) is entry y * w + x: in
    // a 5x3 texture, (4, 2) is entry 14. Coordinates are stored in bytes, so they stay distinct
    // only up to 256 pixels a side.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

std::vector<std::string> CaptureErrors(const std::function<void()>& action) {
    std::vector<std::string> errors;
    // Kept in a variable so that the same listener can be removed afterwards. It writes to a local
    // vector by reference, so it must not stay registered once the function returns.
    auto listener = Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType t) {
            if (t == Engine::EngineLogType::Error) errors.push_back(m);
        });
    Engine::LogCallbacks::AddThreadedListener(listener);
    action();
    Engine::LogCallbacks::RemoveThreadedListener(listener);
    return errors;
}

}  // namespace

TEST(Texture2D, NewTextureHasItsSizeFormatAndClearPixels) {
    Texture2D texture(4, 2);
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.formatName(), "RGBA32");
    EXPECT_TRUE(texture.isReadable());
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(8, Color32{0, 0, 0, 0}));
    EXPECT_EQ(Texture2D(1, 1, TextureFormat::RGB24).GetPixel(0, 0), Color::black());
    for (auto [w, h] : {std::pair{0, 1}, {1, -3}, {Engine::Texture::MaxSize + 1, 1}})
        EXPECT_THROW(Texture2D(w, h), Platform::ArgumentOutOfRangeException) << w << "x" << h;
}

TEST(Texture2D, PixelsAreAddressedFromTheLowerLeftByBlock) {
    auto texture = Gradient(5, 3);
    EXPECT_EQ(Color32::From(texture->GetPixel(4, 2)), (Color32{4, 2, 7, 255}));
    // Column 99 becomes the last one, 4, and row -5 becomes row 0.
    EXPECT_EQ(Color32::From(texture->GetPixel(99, -5)), (Color32{4, 0, 7, 255})) << "coordinates clamp";
    // The arguments are x, y, width and height, and the result again runs row by row from the
    // lowest.
    auto block = texture->GetPixels(1, 1, 2, 2);
    std::vector<Color32> got;
    got.reserve(block.size());

    for (auto c : block) got.push_back(Color32::From(c));
    EXPECT_EQ(got, (std::vector<Color32>{{1, 1, 7, 255}, {2, 1, 7, 255}, {1, 2, 7, 255}, {2, 2, 7, 255}}));

    texture->SetPixels(3, 0, 2, 1, {Color::red(), Color::blue()});
    texture->SetPixel(-1, 0, Color::green());  // outside: ignored
    EXPECT_EQ(texture->GetPixel(3, 0), Color::red());
    EXPECT_EQ(texture->GetPixel(4, 0), Color::blue());

    EXPECT_THROW(texture->GetPixels(4, 0, 2, 1), Platform::ArgumentOutOfRangeException);
    // The type of the exception matters: the range check must refuse the block before a buffer of
    // that size is requested.
    EXPECT_THROW(texture->GetPixels(0, 0, INT32_MAX, 1), Platform::ArgumentOutOfRangeException);
    // A block of 2x2 needs four colours and gets one. A wrong count is an ArgumentException, while
    // a wrong place is out of range.
    EXPECT_THROW(texture->SetPixels(0, 0, 2, 2, {Color::red()}), Platform::ArgumentException);
    EXPECT_THROW(texture->SetPixels32(std::vector<Color32>(3)), Platform::ArgumentException);
}

TEST(Texture2D, FormatsWithoutAlphaStoreItOpaque) {
    Texture2D texture(1, 1, TextureFormat::RGB24);
    texture.SetPixel(0, 0, Color{1, 0, 0, 0.25f});
    EXPECT_EQ(texture.GetPixel(0, 0), Color::red());
}

TEST(Texture2D, UnreadableAndCompressedTexturesRefuseCpuAccess) {
    auto unreadable = Gradient(2, 2);
    // The second argument gives up CPU access to the pixels; from here on the texture counts as
    // unreadable.
    unreadable->Apply(false, true);
    EXPECT_FALSE(unreadable->isReadable());
    Texture2D compressed(2, 2, TextureFormat::PVRTC_RGBA4);
    EXPECT_NE(compressed.formatName().find("PVRTC"), std::string::npos);
    EXPECT_TRUE(Engine::IsCompressed(compressed.format()));
    for (Texture2D* t : {unreadable.get(), &compressed}) {
        EXPECT_THROW(t->GetPixels(), Platform::InvalidOperationException);
        EXPECT_THROW(t->GetPixels32(), Platform::InvalidOperationException);
        EXPECT_THROW(t->Resize(4, 4), Platform::InvalidOperationException);
        std::vector<uint8_t> png;
        // Unlike the calls above, encoding does not throw: it logs one error and returns an empty
        // vector.
        auto errors = CaptureErrors([&] { png = t->EncodeToPNG(); });
        EXPECT_TRUE(png.empty());
        EXPECT_EQ(errors.size(), 1u);
    }
    // Checked on the unreadable texture only. The rendering tests do set pixels on a compressed
    // texture before they make it unreadable.
    EXPECT_THROW(unreadable->SetPixel(0, 0, Color::red()), Platform::InvalidOperationException);
}

TEST(Texture2D, PngRoundTripKeepsSizeAndPixels) {
    auto texture = Gradient(4, 2);
    // A half-transparent pixel in the lower left corner lets the round trip check alpha as well.
    texture->SetPixel(0, 0, Color{0.2f, 0.4f, 0.6f, 0.5f});
    auto png = texture->EncodeToPNG();
    // The file's first row is the texture's top row.
    auto image = Engine::Png::Decode(png);
    // With a height of 2 the top row is y = 1, so the file must begin with the pixel (0, 1).
    // Without the row flip it would begin with the colour set above at (0, 0).
    EXPECT_EQ((std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 4)),
              (std::vector<uint8_t>{0, 1, 7, 255}));

    // Starts with another size and a compressed format to show that loading replaces both.
    Texture2D loaded(2, 2, TextureFormat::ETC_RGB4);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.width(), 4);
    EXPECT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.format(), TextureFormat::RGBA32);
    EXPECT_EQ(loaded.GetPixels32(), texture->GetPixels32());

    Texture2D locked(1, 1);
    ASSERT_TRUE(locked.LoadImage(png, true));
    EXPECT_FALSE(locked.isReadable());
}

TEST(Texture2D, LoadImageOfBadBytesFailsAndKeepsTheTexture) {
    auto texture = Gradient(3, 3);
    auto before = texture->GetPixels32();
    auto png = Gradient(8, 8)->EncodeToPNG();
    for (const auto& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'G', 'I', 'F', '8'},
          std::vector<uint8_t>(png.begin(), png.end() - static_cast<std::ptrdiff_t>(png.size() / 3))}) {
        // Png::Decode throws for such bytes, but LoadImage reports them by its result. The texture
        // may be changed only after the whole file has been decoded, or the shortened file would
        // leave it half replaced.
        EXPECT_FALSE(texture->LoadImage(bytes));
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->GetPixels32(), before);
    }
}

TEST(Texture2D, ResizeResamplesTheContent) {
    // Enlarging a flat colour keeps it; shrinking averages; the same size changes nothing.
    Texture2D flat(3, 2);
    flat.SetPixels(std::vector<Color>(6, Color{0.2f, 0.6f, 1.0f, 1.0f}));
    flat.Resize(7, 5);
    EXPECT_EQ(flat.width(), 7);
    EXPECT_EQ(flat.height(), 5);
    EXPECT_EQ(flat.GetPixels32(), std::vector<Color32>(35, Color32::From({0.2f, 0.6f, 1.0f, 1.0f})));

    Texture2D stripes(4, 1);
    stripes.SetPixels32({{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}});
    stripes.Resize(2, 1);
    // Each new pixel covers one black and one white pixel: (0 + 255) / 2 = 127.5, so the tolerance
    // of 1 allows either rounding.
    for (auto c : stripes.GetPixels32()) EXPECT_NEAR(c.r, 128, 1);

    // A transparent pixel's colour does not bleed into its opaque neighbour.
    Texture2D edge(2, 1);
    edge.SetPixels32({{255, 0, 0, 255}, {0, 255, 0, 0}});
    // Colours are weighted by alpha. Red is (255 * 255 + 0 * 0) / (255 + 0) = 255 and green is 0,
    // while alpha itself is a plain average of about 128. Without the weights both colours would
    // come out near 128.
    edge.Resize(1, 1);
    auto c = edge.GetPixels32()[0];
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 128, 1);

    auto gradient = Gradient(6, 4);
    auto before = gradient->GetPixels32();
    gradient->Resize(6, 4);
    EXPECT_EQ(gradient->GetPixels32(), before);
    EXPECT_THROW(gradient->Resize(0, 4), Platform::ArgumentOutOfRangeException);
}

TEST(Sprite, HoldsTextureRectangleAndPivot) {
    auto texture = Gradient(8, 4);
    texture->SetName("atlas");
    // The rectangle reaches the upper edge exactly, 1 + 3 = 4, which is allowed.
    auto sprite = Engine::Sprite::Create(texture, {2, 1, 4, 3}, {0.5f, 0.5f});
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (Platform::Rect{2, 1, 4, 3}));
    EXPECT_EQ(sprite->pivot(), (Platform::Vector2{0.5f, 0.5f}));
    // Create was called without a fourth argument, so this is the default; the name checked next
    // comes from the texture.
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->name(), "atlas");

    // The sprite keeps its texture alive; a Ref to the texture reads null only once both are gone.
    Engine::Ref<Texture2D> ref = texture.get();
    texture.reset();
    EXPECT_TRUE(ref);
    sprite.reset();
    EXPECT_FALSE(ref);
}

TEST(Sprite, RefusesRectanglesOutsideItsTexture) {
    auto texture = Gradient(8, 4);
    EXPECT_THROW(Engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {}), Platform::ArgumentNullException);
    // The cases are too wide, a negative origin, no width, a corner past both edges (6 + 3 > 8 and
    // 3 + 2 > 4), and NaN. Comparisons with NaN are false, so a check that only looks for values
    // that are too small or too large would let it through.
    for (Platform::Rect r :
         {Platform::Rect{0, 0, 9, 4}, {-1, 0, 2, 2}, {0, 0, 0, 4}, {6, 3, 3, 2}, {0, 0, std::nanf(""), 1}})
        EXPECT_THROW(Engine::Sprite::Create(texture, r, {}), Platform::ArgumentOutOfRangeException);
    // The rectangle covers the whole texture and is valid, so it is the zero pixels per unit that
    // is refused.
    EXPECT_THROW(Engine::Sprite::Create(texture, {0, 0, 8, 4}, {}, 0.0f),
                 Platform::ArgumentOutOfRangeException);
}
