// The desktop renderer drawing world space, into a software frame.
#include <gtest/gtest.h>

#include "engine/assets/Camera.h"
#include "engine/assets/Sprite.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/app/SoftwareFrame.h"
#include "tests/support/engine/TestHost.h"

using namespace Engine;

namespace {
bool Near(Color32 pixel, Color c) {
    const Color32 want = Color32::From(c);
    auto close = [](uint8_t a, uint8_t b) {
        return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= 3;
    };
    return close(pixel.r, want.r) && close(pixel.g, want.g) && close(pixel.b, want.b);
}

// A sprite of one colour: 64 x 32 pixels, its left half `left` and right half `right`, 32 pixels a
// unit, pivot at the bottom middle.
std::shared_ptr<Sprite> TwoToneSprite(Color left, Color right) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, x < 32 ? left : right);
    texture->Apply();
    return Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0}, 32.0f);
}

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1},
    kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};
}  // namespace

TEST(DesktopRenderer, DrawsTheBackgroundSpritesParticlesAndWorldCanvasesWhereTheCameraShowsThem) {
    TestHost host;  // 540 x 960
    SoftwareFrame frame;
    ASSERT_TRUE(frame.ready()) << SDL_GetError();

    auto& eye = host.Spawn("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform()->SetPosition({0, 0, -10});
    eye.AddComponent<Camera>().SetBackgroundColor(kSky);  // 96 pixels a unit

    // Left fighter at (-1, -2): 2 x 1 units -> 192 x 96 pixels from (78, 288); red left half.
    auto& left = host.Spawn("left");
    left.transform()->SetPosition({-1, -2, 0});
    left.AddComponent<SpriteRenderer>().SetSprite(TwoToneSprite(kRed, kGreen));
    // Right fighter mirrored by its scale: its green half is on the left.
    auto& right = host.Spawn("right");
    right.transform()->SetPosition({1.5f, -2, 0});
    right.transform()->SetLocalScale({-1, 1, 1});
    right.AddComponent<SpriteRenderer>().SetSprite(TwoToneSprite(kRed, kGreen));

    // A world canvas label above the left fighter: 100 x 50 canvas units at 0.01 -> 96 x 48 pixels.
    auto* label = SceneObject::CreateUI("TimeCanvas");
    label->AddComponent<UI::Canvas>().SetRenderMode(UI::RenderMode::WorldSpace);
    label->rectTransform()->SetSizeDelta({100, 50});
    label->rectTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    label->rectTransform()->SetPosition({-1, 2, 0});
    label->AddComponent<UI::Image>().SetColor(kBlue);

    // A burst of particles, standing still at (0, 0) for the frame.
    auto& blossom = host.Spawn("blossom");
    auto& particles = blossom.AddComponent<ParticleSystem>();
    particles.SetStartSpeed(0);
    particles.SetStartSize(0.1f);
    particles.SetStartColor(kYellow);
    particles.SetRateOverTime(0);
    particles.SetPlayOnAwake(false);
    particles.Emit(3);

    host.RunFrames(1);
    frame.Draw();
    EXPECT_TRUE(Near(frame.At(5, 5), kSky));
    EXPECT_TRUE(Near(frame.At(78 + 20, 288 + 48), kRed));
    EXPECT_TRUE(Near(frame.At(78 + 170, 288 + 48), kGreen));
    EXPECT_TRUE(Near(frame.At(270 + 144 - 96 + 20, 288 + 48), kGreen));  // mirrored
    EXPECT_TRUE(Near(frame.At(270 + 144 + 96 - 20, 288 + 48), kRed));
    EXPECT_TRUE(Near(frame.At(270 - 96, 480 + 192), kBlue));
    EXPECT_TRUE(Near(frame.At(270 - 96 + 60, 480 + 192), kSky));  // past the label's edge
    EXPECT_TRUE(Near(frame.At(270, 480), kYellow));

    // A higher sorting order draws on top; overlay canvases cover the world.
    auto& front = host.Spawn("front");
    front.transform()->SetPosition({-1, -2, 0});
    auto& cover = front.AddComponent<SpriteRenderer>();
    cover.SetSprite(TwoToneSprite(kWhite, kWhite));
    cover.SetSortingOrder(1);
    left.GetComponent<SpriteRenderer>()->SetSortingOrder(2);
    auto* hud = SceneObject::CreateUI("Hud");
    hud->AddComponent<UI::Canvas>();
    auto* bar = SceneObject::CreateUI("Bar", hud->transform());
    bar->rectTransform()->SetSizeDelta({540, 40});
    bar->rectTransform()->SetAnchoredPosition({0, 192});  // over the label's middle
    bar->AddComponent<UI::Image>().SetColor(kWhite);
    host.RunFrames(1);
    frame.Draw();
    EXPECT_TRUE(Near(frame.At(78 + 20, 288 + 48), kRed));
    EXPECT_TRUE(Near(frame.At(270 - 96, 480 + 192), kWhite));
    EXPECT_TRUE(Near(frame.At(270 - 96, 480 + 192 + 22), kBlue));
}
