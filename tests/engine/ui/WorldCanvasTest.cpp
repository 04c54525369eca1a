// Canvases in world space: laid out in canvas units, placed on screen by the main camera, hit
// there by raycasts, and kept under the overlay canvases.
#include <gtest/gtest.h>

#include "engine/assets/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

Camera& MainCamera(TestHost& host) {
    auto& eye = host.Spawn("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform()->SetPosition({0, 0, -10});
    return eye.AddComponent<Camera>();  // 96 screen pixels a world unit on 540 x 960
}

// A label canvas of 200 x 100 canvas units at `at`, a hundredth of a world unit each, with a
// 100 x 50 button in its right half.
struct Label {
    SceneObject* canvas = nullptr;
    int clicks = 0;
    explicit Label(Vector3 at) {
        canvas = SceneObject::CreateUI("TimeCanvas");
        canvas->AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
        auto* rt = canvas->rectTransform();
        rt->SetSizeDelta({200, 100});
        rt->SetLocalScale({0.01f, 0.01f, 0.01f});
        rt->SetPosition(at);
        SceneObject* button = UiDriver::CreateBox("Button", canvas, {100, 25, 100, 50});
        button->AddComponent<Image>();
        button->AddComponent<Button>().onClick.Subscribe([this] { ++clicks; });
    }
};
}  // namespace

TEST(WorldCanvas, LaysOutInCanvasUnitsAndIsHitWhereTheCameraShowsIt) {
    TestHost host;
    UiDriver ui;
    MainCamera(host);
    Label label({2, 1, 0});
    host.RunFrames(1);

    // The canvas keeps its own size instead of stretching over the screen.
    auto* canvas = label.canvas->GetComponent<Canvas>();
    EXPECT_EQ(label.canvas->rectTransform()->rect().size(), (Vector2{200, 100}));
    // Centre (2, 1) -> (270 + 192, 480 + 96); 200 x 100 canvas units -> 192 x 96 pixels.
    ExpectRect(canvas->pixelRect(), {366, 528, 192, 96});
    ExpectRect(label.canvas->transform()->Find("Button")->sceneObject()->rectTransform()->ScreenRect(),
               {462, 552, 96, 48});

    EXPECT_EQ(ui.Under({510, 576}), "TimeCanvas/Button");
    EXPECT_EQ(ui.Under({400, 576}), "");  // on the canvas, not on the button
    EXPECT_TRUE(ui.Click("TimeCanvas/Button"));
    EXPECT_EQ(label.clicks, 1);

    // Moving the label in the world moves its hit area on screen.
    label.canvas->transform()->SetPosition({-1, -2, 0});
    EXPECT_EQ(ui.Under({510, 576}), "");
    EXPECT_EQ(ui.Under({270 - 96 + 48, 480 - 192}), "TimeCanvas/Button");
}

TEST(WorldCanvas, FollowsTheCameraAndCoversNothingWithoutOne) {
    TestHost host;
    UiDriver ui;
    Label label({0, 0, 0});
    host.RunFrames(1);
    EXPECT_EQ(ui.Under({318, 480}), "");  // no camera shows it
    ExpectRect(label.canvas->GetComponent<Canvas>()->pixelRect(), {0, 0, 0, 0});

    Camera& camera = MainCamera(host);
    EXPECT_EQ(ui.Under({318, 480}), "TimeCanvas/Button");
    camera.SetOrthographicSize(10);  // half the pixels a unit: the button halves and moves in
    camera.transform()->SetPosition({-1, 0, -10});
    ExpectRect(label.canvas->GetComponent<Canvas>()->pixelRect(), {270 + 48 - 48, 480 - 24, 96, 48});
    EXPECT_EQ(ui.Under({270 + 48 + 24, 480}), "TimeCanvas/Button");
}

TEST(WorldCanvas, OverlayCanvasesSortAboveAndTakeTheHitFirst) {
    TestHost host;
    UiDriver ui;
    MainCamera(host);
    SceneObject* hud = UiDriver::CreateCanvas("Hud", -5);  // a lower order still draws above the world
    Label label({0, 0, 0});
    host.RunFrames(1);
    EXPECT_EQ(Canvas::SortedCanvases(),
              (std::vector<Canvas*>{label.canvas->GetComponent<Canvas>(), hud->GetComponent<Canvas>()}));

    UiDriver::CreateBox("Cover", hud, {0, 0, 540, 960})->AddComponent<Image>();
    host.RunFrames(1);
    EXPECT_EQ(ui.Under({318, 480}), "Hud/Cover");
    hud->SetActive(false);
    EXPECT_EQ(ui.Under({318, 480}), "TimeCanvas/Button");
}

TEST(WorldCanvas, LayoutGroupsAndTextsUseCanvasUnits) {
    TestHost host;
    MainCamera(host);
    Label label({0, 0, 0});
    SceneObject* column = UiDriver::CreateBox("Column", label.canvas, {0, 0, 100, 100});
    column->AddComponent<VerticalLayoutGroup>().SetChildControlHeight(false);
    SceneObject* line = SceneObject::CreateUI("Line", column->transform());
    auto& text = line->AddComponent<Text>();
    text.SetText("P1 : 0.2500s");
    text.SetFontSize(20);
    line->rectTransform()->SetSizeDelta({100, 40});
    host.RunFrames(1);

    // The column's first child is laid out at the top of the column in canvas units...
    const Rect local = line->rectTransform()->rect();
    EXPECT_NEAR(local.height, 40, 0.01f);
    // ...and lands on screen at 0.96 pixels a canvas unit, in the canvas's left half.
    const Rect onScreen = line->rectTransform()->ScreenRect();
    const Rect canvasRect = label.canvas->GetComponent<Canvas>()->pixelRect();
    EXPECT_NEAR(onScreen.x, canvasRect.x, 0.05f);
    EXPECT_NEAR(onScreen.width, 96, 0.05f);
    EXPECT_NEAR(onScreen.yMax(), canvasRect.y + 96, 0.05f);
    EXPECT_NEAR(onScreen.height, 40 * 0.96f, 0.05f);
    const auto layout = text.ComputeLayout();
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_NEAR(layout.lines.front().rect.height, layout.lineHeight * 0.96f, 0.05f);
}
