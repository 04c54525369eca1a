// ScrollRect and Scrollbar: dragging, clamping, elastic return, linked scrollbars, clipping.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// A 300x400 view at (0, 100) over a 300x1000 content whose top starts at the view's top.
struct ScrollScreen {
    std::vector<float> positions;  // before the host, which may still raise while tearing down
    int clicks = 0;
    TestHost host;
    UiDriver ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;

    // Builds the screen and runs one frame, so that each test starts with the bar and the content
    // in agreement.
    explicit ScrollScreen(ScrollRect::MovementType movement) {
        SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
        SceneObject* view = UiDriver::CreateBox("Scroll View", canvas, {0, 100, 300, 400});
        view->AddComponent<Image>();
        scroll = &view->AddComponent<ScrollRect>();
        // Leaves one axis to follow, so the tests need to look only at the y of the position.
        scroll->SetHorizontal(false);
        scroll->SetMovementType(movement);
        SceneObject* c = UiDriver::CreateBox("Content", view, {0, 0, 300, 1000});
        content = c->rectTransform();
        // Anchors and pivot all sit in the top left corner, so an anchored position of zero puts
        // the content's top on the view's top at 500. The bottom then lies at -500, which leaves
        // 1000 - 400 = 600 to scroll.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        // A button near the content's bottom, hidden below the view at first.
        SceneObject* b = UiDriver::CreateBox("Bottom", c, {0, 50, 300, 100});
        // Within the content the button lies 50 above the bottom: at -450 to -350 on screen at
        // first, and at 150 to 250 once scrolled all the way down.
        b->AddComponent<Image>();
        b->AddComponent<Button>().onClick.Subscribe([this] { ++clicks; });

        SceneObject* barObject = UiDriver::CreateBox("Scrollbar", canvas, {300, 100, 20, 400});
        SceneObject* area = UiDriver::CreateBox("Sliding Area", barObject, {0, 0, 20, 400});
        // The size can be zero because the scrollbar gives the handle its extent.
        SceneObject* handle = UiDriver::CreateBox("Handle", area, {0, 0, 0, 0});
        handle->AddComponent<Image>();
        bar = &barObject->AddComponent<Scrollbar>();
        // The bar's value must grow upwards like the normalized position, where 1 is the top and 0
        // the bottom.
        bar->SetDirection(Scrollbar::Direction::BottomToTop);
        bar->SetHandleRect(handle->rectTransform());
        scroll->SetVerticalScrollbar(bar);
        scroll->onValueChanged.Subscribe([this](Vector2 p) { positions.push_back(p.y); });
        host.RunFrames(1);
    }
};
}  // namespace

TEST(ScrollRect, DragMovesTheContentClampedToTheEdges) {
    ScrollScreen s(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1);
    // The share of the content that fits in the view: 400 / 1000.
    EXPECT_FLOAT_EQ(s.bar->size(), 0.4f);
    EXPECT_FLOAT_EQ(s.bar->value(), 1);
    // Linking the bar and running the first frame must not be reported as scrolling.
    EXPECT_TRUE(s.positions.empty());

    EXPECT_TRUE(s.ui.Drag("Canvas/Scroll View", {0, 300}));
    // Dragging up by 300 uses half of the 600, so 1 falls to 0.5.
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(s.bar->value(), 0.5f);
    EXPECT_FLOAT_EQ(s.positions.back(), 0.5f);
    EXPECT_TRUE(s.ui.Drag("Canvas/Scroll View", {0, 5000}));
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0);
    // The content's bottom edge stops at the view's bottom edge however far the pointer goes.
    EXPECT_FLOAT_EQ(s.content->ScreenRect().y, 100);

    // Now in view, the bottom button takes clicks; a drag that starts on it scrolls instead.
    EXPECT_TRUE(s.ui.Click("Canvas/Scroll View/Content/Bottom"));
    EXPECT_TRUE(s.ui.Drag("Canvas/Scroll View/Content/Bottom", {0, -100}));
    // The one click is from the tap; the drag added none.
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 100.0f / 600);
}

TEST(ScrollRect, ContentOutsideTheViewIsClippedForDrawingAndRaycasts) {
    ScrollScreen s(ScrollRect::MovementType::Clamped);
    SceneObject* bottom = s.ui.Find("Canvas/Scroll View/Content/Bottom");
    EXPECT_FALSE(bottom->GetComponent<Image>()->drawState().visible);
    // The click is aimed at the button's centre, far below the view, so the clip keeps it from
    // being hit.
    EXPECT_FALSE(s.ui.Click("Canvas/Scroll View/Content/Bottom"));
    EXPECT_EQ(s.clicks, 0);
    s.scroll->SetVerticalNormalizedPosition(0);
    // Read straight after the set: the draw state follows without a frame.
    auto state = bottom->GetComponent<Image>()->drawState();
    EXPECT_TRUE(state.visible);
    // The flag says that a clip rect applies, not that something is cut off, as the button now
    // lies fully inside the view.
    EXPECT_TRUE(state.clipped);
    EXPECT_EQ(state.clip, (Rect{0, 100, 300, 400}));
}

TEST(ScrollRect, ScrollbarAndNormalizedPositionMoveEachOther) {
    ScrollScreen s(ScrollRect::MovementType::Clamped);
    s.bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0.25f);
    s.scroll->SetVerticalNormalizedPosition(0.75f);
    EXPECT_FLOAT_EQ(s.bar->value(), 0.75f);
    // One entry for each set. The bar and the scroll rect update each other without raising a
    // second time.
    EXPECT_EQ(s.positions, (std::vector<float>{0.25f, 0.75f}));
    // Dragging the scrollbar's handle down scrolls towards the bottom.
    s.host.RunFrames(1);
    // The handle is 0.4 * 400 = 160 long and so has 240 to travel. Moving it by -120 takes half of
    // the range off 0.75.
    EXPECT_TRUE(s.ui.Drag("Canvas/Scrollbar/Sliding Area/Handle", {0, -120}));
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
    // A wheel turn down over the view shows what lies below.
    s.ui.events().Scroll({150, 300}, {0, -60});
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.15f, 1e-4);
}

TEST(ScrollRect, ElasticPullsPastTheEdgeAndEasesBack) {
    ScrollScreen s(ScrollRect::MovementType::Elastic);
    auto& events = s.ui.events();
    Vector2 start = s.ui.CenterOf("Canvas/Scroll View");
    events.PointerDown(start);
    // This first move gets past the drag threshold, so the next one is a pull of 200 within a
    // running drag.
    events.PointerMove(start + Vector2{0, -20});
    events.PointerMove(start + Vector2{0, -220});
    float pulled = 500 - s.content->ScreenRect().yMax();  // how far the top came down past the view's top
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // resisted: less than the pointer moved
    events.PointerUp(start + Vector2{0, -220});
    // The return is animated and needs frames to run after the release; 30 are enough to reach the
    // edge exactly.
    s.host.RunFrames(30);
    EXPECT_FLOAT_EQ(s.content->ScreenRect().yMax(), 500);
}

TEST(Scrollbar, PlainSetRaisesWithoutNotifyDoesNotAndStepsSnap) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto& bar = UiDriver::CreateBox("Bar", canvas, {0, 0, 200, 20})->AddComponent<Scrollbar>();
    std::vector<float> events;
    bar.onValueChanged.Subscribe([&](float v) { events.push_back(v); });
    bar.SetValue(0.3f);
    bar.SetValueWithoutNotify(0.6f);
    bar.SetValue(2);  // clamped
    // Five steps are 0, 0.25, 0.5, 0.75 and 1. The current value of 1 is one of them, so this
    // raises nothing.
    bar.SetNumberOfSteps(5);
    bar.SetValue(0.4f);  // snaps to 0.5
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    // The silent 0.6 is missing, and 2 is reported as the clamped 1.
    EXPECT_EQ(events, (std::vector<float>{0.3f, 1, 0.5f}));
}
