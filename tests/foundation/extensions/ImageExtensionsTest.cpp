/*
 * Checks the copying, encoding, tinting and resizing of textures and sprites. Most copies are
 * compared with numbered pixels, so a shifted, flipped or swapped area cannot pass. Readable
 * textures are copied directly, while compressed ones go through a temporary render target, and
 * the caller's active target must be back in place afterwards, even after an exception. Null
 * inputs mostly give null, with an exception for encoding.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Graphics.h"
#include "engine/assets/Png.h"
#include "engine/log/Debug.h"
#include "foundation/extensions/ImageExtensions.h"
#include "platform/core/Exceptions.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace IE = Pelnor::Tools::Extensions::ImageExtensions;
using Engine::EngineLogType;
using Engine::RenderTexture;
using Engine::Sprite;
using Engine::Texture2D;
using Engine::TextureFormat;
using Pelnor::Tools::Extensions::RESCALE_MODE;
using Platform::Color;
using Platform::Color32;
using Platform::Rect;

namespace {

// Pixel (x, y) holds (x, y, 10 * x + y, 200), so any misplaced pixel shows.
std::shared_ptr<Texture2D> Numbered(int32_t w, int32_t h, TextureFormat format = TextureFormat::RGBA32) {
    auto texture = std::make_shared<Texture2D>(w, h, format);
    std::vector<Color32> pixels;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels.push_back(
                {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(10 * x + y), 200});
    texture->SetPixels32(pixels);
    texture->Apply();
    // The compressed-texture error quotes this name, and a test below looks for it.
    texture->SetName("numbered");
    return texture;
}

// The pixels of `rect` of a Numbered texture, as a copy should hold them.
std::vector<Color32> NumberedArea(int32_t x0, int32_t y0, int32_t w, int32_t h) {
    // Goes row by row in the same order as Numbered, so the vectors compare directly; area (2, 1)
    // starts with the pixel (2, 1, 21, 200).
    std::vector<Color32> pixels;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            pixels.push_back(
                {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(10 * x + y), 200});
    return pixels;
}

Rect R(float x, float y, float w, float h) {
    return {x, y, w, h};
}

TEST(ImageExtensions, SpriteAsWideAsItsTextureGivesTheTextureItself) {
    TestHost host;
    auto texture = Numbered(8, 6);
    // The sprite spans all 8 columns but just 3 of the 6 rows; the width alone decides, so the
    // shared texture comes back whole and uncopied.
    EXPECT_EQ(IE::GetSpecificTexture(Sprite::Create(texture, R(0, 2, 8, 3), IE::PIVOT), false), texture);
    EXPECT_EQ(IE::GetSpecificTexture(nullptr, true), nullptr);
}

TEST(ImageExtensions, SpriteAreaIsCopiedFromReadableAndThroughTheGpuFromCompressedTextures) {
    TestHost host;
    auto area = NumberedArea(2, 1, 3, 4);
    auto plain = IE::GetSpecificTexture(Sprite::Create(Numbered(8, 6), R(2, 1, 3, 4), IE::PIVOT), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetPixels32(), area);

    auto compressed = Sprite::Create(Numbered(8, 6, TextureFormat::PVRTC_RGBA4), R(2, 1, 3, 4), IE::PIVOT);
    // The second argument permits the GPU route for a compressed texture; with false, the same
    // sprite gives null and an error.
    auto decompressed = IE::GetSpecificTexture(compressed, true);
    ASSERT_NE(decompressed, nullptr);
    EXPECT_TRUE(decompressed->isReadable());
    EXPECT_EQ(decompressed->GetPixels32(), area);

    LogCapture log;
    EXPECT_EQ(IE::GetSpecificTexture(compressed, false), nullptr);
    EXPECT_TRUE(log.Contains("Sprite's texture 'numbered' is compressed!", EngineLogType::Error));

    // Not CPU-readable and not PVRTC: no copy, and nothing logged.
    auto uploaded = Numbered(8, 6);
    uploaded->Apply(false, true);
    // Discards the error from the previous check, so the next Take shows just what this call logs.
    log.Take();
    EXPECT_EQ(IE::GetSpecificTexture(Sprite::Create(uploaded, R(2, 1, 3, 4), IE::PIVOT), true), nullptr);
    EXPECT_TRUE(log.Take().empty());
}

TEST(ImageExtensions, GpuCopiesReadEveryTextureAndLeaveTheActiveTargetAlone) {
    TestHost host;
    auto texture = Numbered(6, 4, TextureFormat::DXT5);
    RenderTexture mine(2, 2);
    // Stands for a target the caller is drawing to; its odd size has no part in the copies, only
    // its identity is compared.
    RenderTexture::SetActive(&mine);

    auto whole = IE::DecompressTexture2D(texture);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetPixels32(), NumberedArea(0, 0, 6, 4));
    EXPECT_EQ(IE::DecompressTexture2D(texture, R(1, 1, 2, 3))->GetPixels32(), NumberedArea(1, 1, 2, 3));
    auto sprite = Sprite::Create(texture, R(3, 0, 3, 2), IE::PIVOT);
    // The sprite overload copies the sprite's own 3x2 area, while the full variant ignores the
    // sprite's rectangle and copies all 6x4 pixels.
    EXPECT_EQ(IE::DecompressTexture2D(sprite)->GetPixels32(), NumberedArea(3, 0, 3, 2));
    EXPECT_EQ(IE::DecompressFullTexture2D(sprite)->GetPixels32(), NumberedArea(0, 0, 6, 4));
    EXPECT_EQ(RenderTexture::active(), &mine);

    // A rectangle outside the texture fails, and still gives the temporary target back.
    EXPECT_THROW(IE::DecompressTexture2D(texture, R(4, 0, 4, 4)), Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(RenderTexture::active(), &mine);
    LogCapture log;
    // Takes and releases a target of the texture's size after the failure; a complaint logged here
    // would point to one that was not given back.
    RenderTexture* again = RenderTexture::GetTemporary(6, 4, 0, Engine::RenderTextureFormat::Default,
                                                       Engine::RenderTextureReadWrite::Linear);
    RenderTexture::ReleaseTemporary(again);
    EXPECT_TRUE(log.Take().empty());

    // Typed empty pointers choose between the texture and sprite overloads; a bare nullptr would
    // be ambiguous.
    EXPECT_EQ(IE::DecompressTexture2D(std::shared_ptr<Texture2D>()), nullptr);
    EXPECT_EQ(IE::DecompressTexture2D(std::shared_ptr<Sprite>()), nullptr);
    EXPECT_EQ(IE::DecompressFullTexture2D(nullptr), nullptr);
    // The active target is a local variable, so the global pointer is cleared before the variable
    // goes out of scope.
    RenderTexture::SetActive(nullptr);
}

TEST(ImageExtensions, RenderTargetReadBack) {
    TestHost host;
    RenderTexture target(3, 2);
    Engine::Graphics::Blit(Numbered(3, 2).get(), &target);
    // Starts from no active target, so the null check after the copy shows that GetTexture2D
    // restored it.
    RenderTexture::SetActive(nullptr);
    auto copy = IE::GetTexture2D(&target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPixels32(), NumberedArea(0, 0, 3, 2));
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(IE::GetTexture2D(nullptr), nullptr);
}

TEST(ImageExtensions, PngBytesRoundTripAndBadInput) {
    TestHost host;
    auto texture = Numbered(4, 2);
    // PNG is lossless, so the decoded pixels, alpha included, must equal the source exactly.
    const auto bytes = IE::GetBytes(texture);
    EXPECT_TRUE(Engine::Png::HasSignature(bytes));
    auto back = IE::LoadTexture(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels32(), texture->GetPixels32());

    auto unreadable = Numbered(4, 2, TextureFormat::ETC_RGB4);
    // A try block instead of EXPECT_THROW, because the message itself is part of what callers see.
    try {
        IE::GetBytes(unreadable);
        ADD_FAILURE() << "no error";
    } catch (const Platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Problem with image. Go to the Console to get details.");
    }
    EXPECT_THROW(IE::GetBytes(nullptr), Platform::ArgumentNullException);

    LogCapture log;
    // Plain text without a PNG signature: loading reports an error and returns null instead of
    // throwing.
    const std::vector<uint8_t> notAnImage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_EQ(IE::LoadTexture(notAnImage), nullptr);
    EXPECT_TRUE(log.Contains("not a readable image", EngineLogType::Error));
    EXPECT_EQ(IE::LoadTexture({}), nullptr);
}

TEST(ImageExtensions, ColorizeMultipliesColourAndKeepsAlpha) {
    TestHost host;
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixels({Color{0.5f, 0.8f, 1.0f, 0.25f}, Color{1.0f, 1.0f, 1.0f, 1.0f}});
    // The tint has alpha 0, yet the results keep 64 and 255: alpha comes from the source, 0.25 *
    // 255 = 63.75 rounded to 64.
    auto red = IE::Colorize(texture, Color{1, 0, 0, 0});
    ASSERT_NE(red, texture);
    EXPECT_EQ(red->GetPixels32(), (std::vector<Color32>{{128, 0, 0, 64}, {255, 0, 0, 255}}));
    // 1.0 * 0.5 * 255 = 127.5, stored as 128.
    auto half = IE::Colorize(texture, Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(half->GetPixels32()[1], (Color32{128, 128, 128, 255}));
    EXPECT_EQ(texture->GetPixels32()[1], (Color32{255, 255, 255, 255}));  // the source is untouched

    LogCapture log;
    auto compressed = Numbered(2, 2, TextureFormat::ASTC_4x4);
    // A texture that cannot be tinted comes back as the same object, with one line logged.
    EXPECT_EQ(IE::Colorize(compressed, Color{1, 0, 0, 1}), compressed);
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_EQ(IE::Colorize(nullptr, Color{}), nullptr);
}

TEST(ImageExtensions, RescaleFitsOrCovers) {
    TestHost host;
    struct Case {
        int32_t w, h, toW, toH;
        RESCALE_MODE mode;
        int32_t expectW, expectH;
    };
    // FIT uses the smaller of the two ratios and COVER the larger. For 100x50 into 200x200 the
    // ratios are 2 and 4, giving 200x100 and 400x200.
    const std::vector<Case> cases = {
        {100, 50, 200, 200, RESCALE_MODE::FIT, 200, 100}, {100, 50, 200, 200, RESCALE_MODE::COVER, 400, 200},
        {100, 50, 50, 50, RESCALE_MODE::FIT, 50, 25},     {30, 20, 10, 10, RESCALE_MODE::COVER, 15, 10},
        {3, 7, 10, 10, RESCALE_MODE::FIT, 4, 10},  // 3 * 10/7 = 4.28..., truncated
    };
    for (const auto& c : cases) {
        auto texture = std::make_shared<Texture2D>(c.w, c.h);
        // The texture is resized in place and the same pointer returned, so other holders of it
        // see the new size too.
        EXPECT_EQ(IE::Rescale(texture, c.toW, c.toH, c.mode), texture);
        EXPECT_EQ(texture->width(), c.expectW) << c.w << "x" << c.h << " to " << c.toW << "x" << c.toH;
        EXPECT_EQ(texture->height(), c.expectH);
    }
}

TEST(ImageExtensions, RescaledSpriteCoversTheRequestedAreaWithinItsTexture) {
    TestHost host;
    // The sprite's old 10x10 rectangle and corner pivot are not carried over; the result has a new
    // rectangle and the shared PIVOT.
    auto cover = IE::Rescale(Sprite::Create(std::make_shared<Texture2D>(100, 50), R(0, 0, 10, 10), {0, 0}),
                             200, 200, RESCALE_MODE::COVER);
    EXPECT_EQ(cover->texture()->width(), 400);
    // The texture grew to 400x200, and the rectangle takes the requested 200x200 of it.
    EXPECT_EQ(cover->rect(), R(0, 0, 200, 200));
    EXPECT_EQ(cover->pivot(), IE::PIVOT);
    auto fit = IE::Rescale(Sprite::Create(std::make_shared<Texture2D>(100, 50), R(0, 0, 10, 10), {0, 0}), 200,
                           200, RESCALE_MODE::FIT);
    // Fitting gives a texture just 100 high, so the rectangle is cut to that height instead of
    // reaching outside.
    EXPECT_EQ(fit->rect(), R(0, 0, 200, 100));
}

}  // namespace
