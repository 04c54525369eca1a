/*
 * Tests for small UI helpers, each run in a headless host whose frames are stepped by hand. Most
 * cases build an object, wake it and then either read the result at once or run a frame first, so
 * they also fix when each helper takes effect. Where a helper reads its fields on waking, the
 * object is kept inactive until those fields are set. Expected numbers come from the 540 x 960
 * test screen and from the sizes passed in by each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Camera.h"
#include "engine/assets/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "foundation/extensions/AdaptDpiDragThreshold.h"
#include "foundation/extensions/AdjustGridLayoutCellSize.h"
#include "foundation/extensions/EventSystemExtensions.h"
#include "foundation/extensions/Inverter.h"
#include "foundation/extensions/KernixRectTrasformExtensions.h"
#include "foundation/extensions/UIRotator.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Pelnor::Tools::Extensions;
namespace RTX = Pelnor::Tools::Extensions::KernixRectTrasformExtensions;
using Engine::SceneObject;
using Engine::UI::GridLayoutGroup;
using Platform::Vector2;

namespace {

TEST(AdaptDpiDragThreshold, ThresholdFollowsTheDensity) {
    struct Case {
        float dpi;
        int32_t threshold;
    };
    for (const auto& c : std::vector<Case>{{100, 8}, {440, 35}, {320, 26}, {160, 13}, {0, 0}}) {
        TestHost host;
        Engine::Screen::SetDpi(c.dpi);
        auto& object = host.Spawn("events");
        // Both components are added while the object is inactive, so the threshold component wakes
        // with the event system already beside it. The check follows activation with no frame in
        // between, so the threshold must be in place by then.
        object.SetActive(false);
        auto& events = object.AddComponent<Engine::UI::EventSystem>();
        object.AddComponent<AdaptDpiDragThreshold>();
        object.SetActive(true);
        EXPECT_EQ(events.pixelDragThreshold(), c.threshold) << c.dpi;
    }
}

// Borrowed pointers to one test grid; the struct owns none of them.
struct Grid {
    SceneObject* object;
    GridLayoutGroup* grid;
    AdjustGridLayoutCellSize* adjust;
};

// The grid is built inactive, so its constraint, spacing, cell size and axis flag are all set
// before the adjusting component wakes. The sums in the tests below rest on the values fixed here:
// cells of 100 x 50 and gaps of 10. The count means columns or rows, depending on the constraint.
Grid MakeGrid(Vector2 size, int children, GridLayoutGroup::Constraint constraint, int count,
              bool bothAxes = true) {
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* object = UiDriver::CreateBox("Grid", canvas, {0, 0, size.x, size.y});
    object->SetActive(false);
    auto& grid = object->AddComponent<GridLayoutGroup>();
    grid.SetConstraint(constraint);
    grid.SetConstraintCount(count);
    grid.SetSpacing({10, 10});
    grid.SetCellSize({100, 50});
    for (int i = 0; i < children; ++i) SceneObject::CreateUI("Cell" + std::to_string(i), object->transform());
    auto& adjust = object->AddComponent<AdjustGridLayoutCellSize>();
    adjust.adjustBothAxis = bothAxes;
    object->SetActive(true);
    return {object, &grid, &adjust};
}

// Cell sizes come from float division, so they are compared within a tolerance instead of exactly.
void ExpectSize(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// With both axes on, one scale is worked out per axis and the smaller one is applied to width and
// height alike, which keeps the 2:1 shape of the cell. Seven children in 3 columns need 3 rows,
// the last one partly filled.
TEST(AdjustGridLayoutCellSize, CellsScaleSoTheGridFitsItsRectangle) {
    TestHost host;
    // 3 columns x 3 rows: scaleX = (320 - 20) / 300 = 1, scaleY = (400 - 20) / 150: stays (100, 50).
    auto fits = MakeGrid({320, 400}, 7, GridLayoutGroup::Constraint::FixedColumnCount, 3);
    host.RunFrames(1);
    ExpectSize(fits.grid->cellSize(), {100, 50});

    // 2 rows, 4 columns in 200 x 400: scaleX = (200 - 30) / 400 = 0.425.
    auto shrinks = MakeGrid({200, 400}, 8, GridLayoutGroup::Constraint::FixedRowCount, 2);
    // Waking the object does not resize the cells; the old size must still be there until a frame
    // has run.
    EXPECT_EQ(shrinks.grid->cellSize(), (Vector2{100, 50})) << "not before the late-frame pass";
    host.RunFrames(1);
    // The height alone would allow (400 - 10) / 100 = 3.9, so the width decides: 100 * 0.425 =
    // 42.5 and 50 * 0.425 = 21.25.
    ExpectSize(shrinks.grid->cellSize(), {42.5f, 21.25f});
}

TEST(AdjustGridLayoutCellSize, OneAxisAndFollowingChanges) {
    TestHost host;
    // Width filled by 2 columns: (300 - 10) / 2 = 145, height by the aspect: 72.5.
    auto wide = MakeGrid({300, 100}, 4, GridLayoutGroup::Constraint::FixedColumnCount, 2, false);
    host.RunFrames(1);
    // The two rows need 2 * 72.5 + 10 = 155, more than the height of 100. With one axis the height
    // does not limit the cells.
    ExpectSize(wide.grid->cellSize(), {145, 72.5f});

    // With both axes, more children add rows and the cells shrink at the next late frame.
    auto grows = MakeGrid({320, 170}, 3, GridLayoutGroup::Constraint::FixedColumnCount, 3);
    // Three children make a single row: scaleX = (320 - 20) / 300 = 1 and scaleY = 170 / 50 = 3.4,
    // so the cells keep their size.
    host.RunFrames(1);
    ExpectSize(grows.grid->cellSize(), {100, 50});
    // Nine children in 3 columns now make 3 rows.
    for (int i = 0; i < 6; ++i) SceneObject::CreateUI("More" + std::to_string(i), grows.object->transform());
    host.RunFrames(1);
    // 3 rows: scaleY = (170 - 20) / 150 = 1 from (100, 50); still fits.
    ExpectSize(grows.grid->cellSize(), {100, 50});
    // Twelve children make 4 rows, the first count at which the height becomes the tighter axis.
    for (int i = 0; i < 3; ++i) SceneObject::CreateUI("Last" + std::to_string(i), grows.object->transform());
    host.RunFrames(1);
    // 4 rows: scaleY = (170 - 30) / 200 = 0.7.
    ExpectSize(grows.grid->cellSize(), {70, 35});

    // A flexible grid has no fixed number of columns or rows to divide by, so the cell size stays
    // as set even after two frames.
    auto flexible = MakeGrid({300, 100}, 4, GridLayoutGroup::Constraint::Flexible, 2);
    host.RunFrames(2);
    EXPECT_EQ(flexible.grid->cellSize(), (Vector2{100, 50}));
}

// Visibility is judged by corners alone. A box from x = 440 with width 200 ends at 640, past the
// screen width of 540, and so loses its two right corners; one from y = 860 ends at 1060, past
// 960, and loses the top ones too.
TEST(KernixRectTrasformExtensions, CornersInsideTheScreen) {
    TestHost host;  // 540 x 960
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    struct Case {
        Engine::Rect rect;
        int32_t corners;
    };
    const std::vector<Case> cases = {
        {{100, 100, 200, 200}, 4},
        {{440, 100, 200, 200}, 2},  // half off the right edge
        {{440, 860, 200, 200}, 1},  // off the right and top edges
        {{600, 100, 50, 50}, 0},
        {{-100, -100, 700, 1200}, 0},  // covers the screen with every corner outside
    };
    for (const auto& c : cases) {
        auto* rt = UiDriver::CreateBox("Box", canvas, c.rect)->rectTransform();
        EXPECT_EQ(RTX::CountCornersVisibleFrom(rt, nullptr), c.corners) << c.rect.x << "," << c.rect.y;
        // Visible means at least one corner inside, so the last case, which covers the whole
        // screen, still counts as not visible.
        EXPECT_EQ(RTX::IsVisible(rt), c.corners > 0);
        EXPECT_EQ(RTX::IsFullyVisible(rt), c.corners == 4);
    }
    // A null rectangle is accepted and has no visible corners.
    EXPECT_EQ(RTX::CountCornersVisibleFrom(nullptr, nullptr), 0);
}

TEST(KernixRectTrasformExtensions, EdgeOffsetsMoveOneEdgeEach) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto* rt = SceneObject::CreateUI("Row", canvas->transform())->rectTransform();
    // Anchors stretched over the parent with a zero size delta make the row exactly as large as
    // the canvas, so each offset below is a plain distance from a canvas edge.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});
    // The right and top setters take an inset, while the stored maximum offset points outwards,
    // hence the change of sign from 20 to -20.
    RTX::SetRight(rt, 20);
    EXPECT_EQ(RTX::OffsetMax(*rt), (Vector2{-20, 0}));
    EXPECT_EQ(RTX::OffsetMin(*rt), (Vector2{0, 0})) << "the left edge stays";
    RTX::SetLeft(rt, 30);
    RTX::SetTop(rt, 5);
    RTX::SetBottom(rt, 7);
    EXPECT_EQ(RTX::OffsetMin(*rt), (Vector2{30, 7}));
    EXPECT_EQ(RTX::OffsetMax(*rt), (Vector2{-20, -5}));
    // The insets show up in screen pixels: 540 - 20 = 520 on the right and 960 - 5 = 955 at the
    // top.
    const Engine::Rect screen = rt->ScreenRect();  // the canvas spans 540 x 960
    EXPECT_FLOAT_EQ(screen.xMax(), 520);
    EXPECT_FLOAT_EQ(screen.xMin(), 30);
    EXPECT_FLOAT_EQ(screen.yMin(), 7);
    EXPECT_FLOAT_EQ(screen.yMax(), 955);
}

TEST(EventSystemExtensions, TouchOverAButtonOnly) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* button = UiDriver::CreateBox("Ok", canvas, {0, 0, 100, 100});
    button->AddComponent<Engine::UI::Image>();
    button->AddComponent<Engine::UI::Button>();
    // The picture has an image just as the button does but no Button component, which is the one
    // difference the check has to notice.
    SceneObject* picture = UiDriver::CreateBox("Picture", canvas, {200, 0, 100, 100});
    picture->AddComponent<Engine::UI::Image>();
    host.RunFrames(1);

    EXPECT_FALSE(EventSystemExtensions::IsTouchOverUIObject(&ui.events())) << "no pointer down";
    ui.events().PointerDown({50, 50});
    EXPECT_TRUE(EventSystemExtensions::IsTouchOverUIObject(&ui.events()));
    ui.events().PointerUp({50, 50});
    ui.events().PointerDown({250, 50});
    EXPECT_FALSE(EventSystemExtensions::IsTouchOverUIObject(nullptr));
    ui.events().PointerUp({250, 50});
}

TEST(UIRotator, SpinsBySpeedTimesScaledTime) {
    TestHost host;
    auto& rotator = host.Spawn("spinner").AddComponent<UIRotator>();
    host.RunFrames(15);  // a quarter second at 180 degrees per second
    const float z = rotator.transform()->rotation().eulerAngles().z;
    // Fifteen frames in a quarter second turn 3 degrees each, so one frame more or less gives 48
    // or 42, both within the tolerance.
    EXPECT_NEAR(z, 45.0f, 3.1f);  // the first frame may or may not count
    EXPECT_GT(z, 40.0f);
}

TEST(Inverter, SendsProgressScreenSizeAndCentre) {
    TestHost host;
    auto& object = host.Spawn("camera");
    // The shader, progress and centre are set before the object wakes, so the effect starts with
    // them in place.
    object.SetActive(false);
    object.AddComponent<Engine::Camera>();
    auto& inverter = object.AddComponent<Inverter>();
    inverter.shader = std::make_shared<Engine::Shader>("Test/Invert");
    inverter.Progress = 0.4f;
    inverter.Center = {0.25f, 0.75f};
    object.SetActive(true);
    host.RunFrames(1);
    ASSERT_NE(inverter.material, nullptr);
    // The list is compared in order, so it fixes the sequence in which the effect first sets its
    // parameters as well as their names.
    EXPECT_EQ(inverter.material->PropertyNames(),
              (std::vector<std::string>{"_Progress", "_screenW", "_screenH", "_centerX", "_centerY"}));
    EXPECT_EQ(inverter.material->GetFloat("_screenW"), 540.0f);
    EXPECT_EQ(inverter.material->GetFloat("_screenH"), 960.0f);
    EXPECT_EQ(inverter.material->GetFloat("_centerY"), 0.75f);
    EXPECT_EQ(inverter.material->GetFloat("_Progress"), 0.4f);
}

}  // namespace
