// Layout groups and layout elements, resolved by the canvas every frame.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Makes a child whose size wishes come from a LayoutElement alone. Pass a negative size to state
// no wish for that axis.
LayoutElement& Sized(SceneObject* parent, const std::string& name, float preferredWidth,
                     float preferredHeight) {
    // The 10 by 10 start size differs from every size the groups are expected to give, so a child
    // that was left alone is easy to tell.
    auto& e = UiDriver::CreateBox(name, parent, {0, 0, 10, 10})->AddComponent<LayoutElement>();
    e.SetPreferredWidth(preferredWidth);
    e.SetPreferredHeight(preferredHeight);
    return e;
}

// Screen y grows upwards: y is the bottom edge and yMax() the top. Stacks that run from the top
// therefore have falling y values.
Rect ScreenRectOf(const SceneObject* o) {
    return o->rectTransform()->ScreenRect();
}
}  // namespace

TEST(LayoutGroup, VerticalStacksChildrenByPreferredHeightFromTheTop) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* list = UiDriver::CreateBox("List", canvas, {20, 100, 300, 600});
    auto& group = list->AddComponent<VerticalLayoutGroup>();
    // Ten at each side and five above and below. Children start at x 20 + 10 = 30 and have 300 -
    // 20 = 280 of width.
    group.SetPadding({10, 10, 5, 5});
    group.SetSpacing(4);
    // Only the height is kept from expanding. The width still is expanded, so children that prefer
    // 50 are stretched to 280.
    group.SetChildForceExpandHeight(false);
    Sized(list, "A", 50, 100);
    Sized(list, "B", 50, 40);
    // A text reports the height of its wrapped lines: 30 characters of size 20 at 280 wide
    // are 300 wide, so two lines of 23.
    SceneObject* label = UiDriver::CreateBox("Label", list, {0, 0, 10, 10});
    auto& text = label->AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("aaaaaaaaaaaaaa bbbbbbbbbbbbbbb");
    SceneObject* hidden = UiDriver::CreateBox("Hidden", list, {0, 0, 10, 10});
    // An inactive child takes neither room nor spacing, so it is absent from the sum of the
    // preferred height below.
    hidden->SetActive(false);

    // Rects are stale until a frame has run, since the canvas resolves the layout then.
    host.RunFrames(1);
    // The list's top edge is 100 + 600 = 700, less the top padding.
    const float top = 700 - 5;
    EXPECT_EQ(ScreenRectOf(list->transform()->Find("A")->sceneObject()), (Rect{30, top - 100, 280, 100}));
    // A takes 100 and the spacing 4, so B's bottom is 100 + 4 + 40 = 144 below the top.
    EXPECT_EQ(ScreenRectOf(list->transform()->Find("B")->sceneObject()), (Rect{30, top - 144, 280, 40}));
    Rect l = ScreenRectOf(label);
    EXPECT_FLOAT_EQ(l.height, 46);
    // Below B comes another gap of 4, which puts the label's top at 148.
    EXPECT_FLOAT_EQ(l.yMax(), top - 148);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(list->rectTransform()), 5 + 100 + 4 + 40 + 4 + 46 + 5);

    // The layout follows changes at the next frame.
    list->transform()->Find("A")->sceneObject()->SetActive(false);
    host.RunFrames(1);
    // B moves up into A's place, and the gap that followed A goes as well.
    EXPECT_EQ(ScreenRectOf(list->transform()->Find("B")->sceneObject()), (Rect{30, top - 40, 280, 40}));
}

TEST(LayoutGroup, HorizontalSharesRoomByFlexibleSizeAndSkipsIgnoredChildren) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* row = UiDriver::CreateBox("Row", canvas, {0, 0, 400, 50});
    auto& group = row->AddComponent<HorizontalLayoutGroup>();
    // With forced expansion every child would get a share of the spare room. Without it only the
    // children with a flexible width do.
    group.SetChildForceExpandWidth(false);
    group.SetSpacing(10);
    Sized(row, "Fixed", 100, -1);
    auto& wide = Sized(row, "Wide", 50, -1);
    wide.SetFlexibleWidth(3);
    auto& narrow = Sized(row, "Narrow", 50, -1);
    narrow.SetFlexibleWidth(1);
    // Counted in, a preferred width of 999 would use up the whole row.
    Sized(row, "Free", 999, -1).SetIgnoreLayout(true);

    // Lays out this one group at once, with no frame needed.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
    // 400 - 200 preferred - 20 spacing = 180 spare, shared 3:1.
    EXPECT_EQ(ScreenRectOf(row->transform()->Find("Fixed")->sceneObject()), (Rect{0, 0, 100, 50}));
    // Wide gets 50 + 180 * 3/4 = 185 and starts after Fixed and a gap, at 110. Narrow gets 50 + 45
    // = 95 and starts at 110 + 185 + 10 = 305, so the row ends exactly at 400.
    EXPECT_EQ(ScreenRectOf(wide.sceneObject()), (Rect{110, 0, 185, 50}));
    EXPECT_EQ(ScreenRectOf(narrow.sceneObject()), (Rect{305, 0, 95, 50}));
    // The ignored child keeps the rect it was created with.
    EXPECT_EQ(ScreenRectOf(row->transform()->Find("Free")->sceneObject()), (Rect{0, 0, 10, 10}));
}

TEST(LayoutGroup, AlignmentPlacesWhatDoesNotFillAndUncontrolledChildrenKeepTheirSize) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* column = UiDriver::CreateBox("Column", canvas, {0, 0, 200, 300});
    auto& group = column->AddComponent<VerticalLayoutGroup>();
    // With control off on both axes the group only moves its children. Their sizes stay as
    // created, and the stack's length comes from those.
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    SceneObject* a = UiDriver::CreateBox("A", column, {0, 0, 100, 50});
    SceneObject* b = UiDriver::CreateBox("B", column, {0, 0, 60, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform());
    // 80 of 300 used: the stack is centred, each child centred across.
    EXPECT_EQ(ScreenRectOf(a), (Rect{50, 300 - 110 - 50, 100, 50}));
    // B starts below A, 110 + 50 = 160 from the top, and has (200 - 60) / 2 = 70 at each side.
    EXPECT_EQ(ScreenRectOf(b), (Rect{70, 300 - 160 - 30, 60, 30}));
}

TEST(GridLayoutGroup, FillsRowsFromTheStartCorner) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        Rect third;  // where the third of five children goes
        // Rows times 100 plus 10 between rows: two rows make 210 and three make 320.
        float preferredHeight;
    };
    // Three cells and two gaps take 320 of the 330 width. From the upper right the third cell
    // still goes to x 0, not 10: the corner changes the order within the block, while the block
    // itself stays at the left.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {220, 400, 100, 100},
         210},  // 3 per row at 330 wide: end of the first row
        {GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {0, 290, 100, 100},
         320},  // 2 per row: third starts row two
        {GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {0, 400, 100, 100},
         210},  // filled from the right: the first row's leftmost
        {GridLayoutGroup::Constraint::FixedRowCount,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         {110, 400, 100, 100},
         210},  // 2 per column: third starts column two
    };
    for (const auto& c : cases) {
        TestHost host;
        SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
        SceneObject* grid = UiDriver::CreateBox("Grid", canvas, {0, 0, 330, 500});
        auto& g = grid->AddComponent<GridLayoutGroup>();
        g.SetCellSize({100, 100});
        g.SetSpacing({10, 10});
        // No count is set for the fixed constraints, so those cases rely on the default of 2.
        g.SetConstraint(c.constraint);
        g.SetStartCorner(c.corner);
        g.SetStartAxis(c.axis);
        // The cells start at 1 by 1, and the grid's cell size replaces that.
        for (int i = 0; i < 5; ++i) UiDriver::CreateBox("Cell" + std::to_string(i), grid, {0, 0, 1, 1});
        host.RunFrames(1);
        SCOPED_TRACE(static_cast<int>(c.constraint) * 10 + static_cast<int>(c.corner));
        // The third child is the telling one: with two per line it begins a new line, with three
        // it ends the first.
        EXPECT_EQ(ScreenRectOf(grid->transform()->GetChild(2)->sceneObject()), c.third);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(grid->rectTransform()), c.preferredHeight);
    }
}

TEST(LayoutElement, HighestPriorityElementWinsAndNegativeSizesAreLeftToOthers) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* o = UiDriver::CreateBox("Label", canvas, {0, 0, 1000, 100});
    auto& text = o->AddComponent<Text>();
    text.SetFontSize(10);
    text.SetText("abcd");
    // Four characters of size 10, each 5 wide.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o->rectTransform()), 20);
    auto& e = o->AddComponent<LayoutElement>();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o->rectTransform()), 20);  // unset: the text's
    e.SetPreferredWidth(5);
    // The element outranks the text even when it asks for less.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o->rectTransform()), 5);
    e.SetMinWidth(8);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o->rectTransform()), 8);  // never below the min
    e.SetEnabled(false);
    // A disabled element no longer counts, neither its preferred nor its minimum width, so the
    // text decides again.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(o->rectTransform()), 20);
}
