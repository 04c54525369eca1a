// Pointer raycasts and event delivery: top hit, canvas groups, sorting, clicks and drags.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// A button with an image at `rect`; counts its clicks.
Button& AddButton(SceneObject* parent, const std::string& name, Rect rect, int& clicks) {
    // Both the hit tests and the click counts rest on this box: UiDriver aims at its centre, so
    // {100, 100, 200, 100} is tapped at (200, 150).
    SceneObject* o = UiDriver::CreateBox(name, parent, rect);
    // The image is what raycasts can hit. Nothing here sets the button's target graphic, yet a
    // later test reads targetGraphic(), so the button has to pick up the image on its own object.
    o->AddComponent<Image>();
    auto& b = o->AddComponent<Button>();
    // The lambda keeps a reference to the caller's counter, so the counter must exist for as long
    // as the button can be clicked.
    b.onClick.Subscribe([&clicks] { ++clicks; });
    return b;
}

// Records the drag events it hears.
class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& e) override {
        // The cast to int keeps the log free of decimals. Every entry but "end" leaves a trailing
        // space, so one drag reads as a single line such as "begin@170 drag@170 drag@190 end".
        log += "begin@" + std::to_string(int(e.position.x)) + " ";
    }
    void OnDrag(PointerEventData& e) override { log += "drag@" + std::to_string(int(e.position.x)) + " "; }
    void OnEndDrag(PointerEventData&) override { log += "end"; }
    std::string log;
};

// Counts its clicks; one may remove another handler of its object at once.
class ClickProbe : public Behaviour, public IPointerClickHandler {
public:
    // Shared by all probes, so the count survives the destruction of one of them. A test must set
    // it to zero before its first click.
    static inline int clicks = 0;
    void OnPointerClick(PointerEventData&) override {
        ++clicks;
        // The Ref has to give null once its probe is destroyed: the test clicks twice, and the
        // second click passes here again with the other probe gone.
        if (auto* other = removes.get()) DestroyImmediate(other);
    }
    // Left empty, the probe only counts.
    Ref<ClickProbe> removes;
};
}  // namespace

// Both buttons have the same rect, so drawing order and the canvas groups alone decide which one a
// tap at (200, 150) reaches.
TEST(EventSystem, ButtonUnderPointGetsClickAndGroupWithoutRaycastsLetsItThrough) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    int backClicks = 0, frontClicks = 0;
    AddButton(canvas, "Back", {100, 100, 200, 100}, backClicks);
    // The panel has no graphic of its own, so it never takes the tap itself. It is created after
    // Back, which puts its whole subtree on top.
    SceneObject* panel = UiDriver::CreateBox("Panel", canvas, {0, 0, 540, 400});
    AddButton(panel, "Front", {100, 100, 200, 100}, frontClicks);

    EXPECT_EQ(ui.Under({200, 150}), "Canvas/Panel/Front");
    // Click sends a real tap at the centre of the named object and returns whether that object was
    // the one hit. A false result therefore does not mean that nobody was clicked.
    EXPECT_TRUE(ui.Click("Canvas/Panel/Front"));
    EXPECT_FALSE(ui.Click("Canvas/Back"));  // covered: the tap lands on the front button
    // One click was aimed at Front, the other at Back but caught by Front.
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(backClicks, 0);

    auto& group = panel->AddComponent<CanvasGroup>();
    // The setting reaches down to the panel's children, so Front stops being a target although
    // nothing on Front itself has changed.
    group.SetBlocksRaycasts(false);
    // The tap misses Front but is still delivered, which is how Back gets its first click.
    EXPECT_FALSE(ui.Click("Canvas/Panel/Front"));
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(ui.Under({200, 150}), "Canvas/Back");

    // A nested group that ignores its parents takes raycasts again.
    auto& inner = ui.Find("Canvas/Panel/Front")->AddComponent<CanvasGroup>();
    // Cut off from the panel's group, Front obeys only its own group, which blocks raycasts by
    // default.
    inner.SetIgnoreParentGroups(true);
    EXPECT_TRUE(ui.Click("Canvas/Panel/Front"));
    EXPECT_EQ(frontClicks, 3);
}

TEST(EventSystem, InvisibleButtonStillTakesTapsButNotWhenNotInteractable) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    int clicks = 0;
    Button& b = AddButton(canvas, "Open", {0, 800, 600, 162}, clicks);
    auto& group = b.sceneObject()->AddComponent<CanvasGroup>();
    // Alpha affects drawing only; it does not take the button out of raycasts.
    group.SetAlpha(0);
    EXPECT_TRUE(ui.Click("Canvas/Open"));
    EXPECT_EQ(clicks, 1);
    // The group's alpha is carried into the draw state of the graphic, so this shows that the
    // button really was invisible when clicked.
    EXPECT_EQ(b.targetGraphic()->drawState().color.a, 0);

    group.SetInteractable(false);
    EXPECT_TRUE(ui.Click("Canvas/Open"));  // still hit, but a disabled button does not click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Disabled);
    // The group is made interactable again first, so that the button's own flag is the one thing
    // left that can refuse the click.
    group.SetInteractable(true);
    b.SetInteractable(false);
    EXPECT_TRUE(ui.Click("Canvas/Open"));
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, ClickNeedsReleaseOnTheSameButton) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    int a = 0, b = 0;
    AddButton(canvas, "A", {0, 0, 100, 100}, a);
    AddButton(canvas, "B", {200, 0, 100, 100}, b);
    // The press lands in the middle of A and the release in the middle of B. The sum of both
    // counters shows that neither of them takes it as a click.
    ui.events().PointerDown({50, 50});
    EXPECT_TRUE(ui.events().IsPointerDown());
    ui.events().PointerUp({250, 50});
    EXPECT_EQ(a + b, 0);
    // Nothing under the press: nothing happens, and nothing breaks on release.
    ui.events().PointerDown({500, 900});
    // The release is over A, but without a press on A it must not count as a click.
    ui.events().PointerUp({50, 50});
    EXPECT_EQ(a + b, 0);
    EXPECT_FALSE(ui.events().IsPointerDown());
}

TEST(EventSystem, HigherSortingOrderCanvasIsOnTopAndDrawsLast) {
    TestHost host;
    UiDriver ui;
    // Over is created first, so creation order would put it below. Only its sorting order of 5 can
    // bring it to the top.
    SceneObject* over = UiDriver::CreateCanvas("Over", 5);
    SceneObject* under = UiDriver::CreateCanvas("Under", 0);
    int overClicks = 0, underClicks = 0;
    AddButton(under, "Button", {0, 0, 540, 960}, underClicks);
    AddButton(over, "Button", {0, 0, 100, 100}, overClicks);
    // The tap is at (50, 50), where both buttons overlap; the click on Under goes to (270, 480).
    EXPECT_TRUE(ui.Click("Over/Button"));
    EXPECT_TRUE(ui.Click("Under/Button"));  // its centre is clear of the small one
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);

    auto sorted = Canvas::SortedCanvases();
    ASSERT_EQ(sorted.size(), 2u);
    // Canvases are listed from back to front, the order of drawing. Raycast hits below run the
    // other way, topmost first.
    EXPECT_EQ(sorted[0]->sceneObject(), under);
    EXPECT_EQ(sorted[1]->sceneObject(), over);
    auto hits = EventSystem::RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(UiDriver::PathOf(hits[0].sceneObject.get()), "Over/Button");
    EXPECT_EQ(UiDriver::PathOf(hits[1].sceneObject.get()), "Under/Button");

    // Deactivated objects neither draw nor take raycasts.
    over->SetActive(false);
    EXPECT_EQ(ui.Under({50, 50}), "Under/Button");
}

TEST(EventSystem, GraphicsDrawInHierarchyOrder) {
    TestHost host;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* a = UiDriver::CreateBox("A", canvas, {0, 0, 10, 10});
    SceneObject* b = UiDriver::CreateBox("B", canvas, {0, 0, 10, 10});
    SceneObject* a1 = UiDriver::CreateBox("A1", a, {0, 0, 10, 10});
    // Images are added in the order A, B, A1, so the expected A, A1, B can come only from walking
    // the hierarchy: a parent, then its children, then its next sibling.
    for (auto* o : {a, b, a1}) o->AddComponent<Image>();
    auto order = canvas->GetComponent<Canvas>()->GraphicsInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->sceneObject(), a);
    EXPECT_EQ(order[1]->sceneObject(), a1);
    EXPECT_EQ(order[2]->sceneObject(), b);
    b->transform()->SetAsFirstSibling();
    // The list is asked for anew because the earlier one was taken before the move. No frame has
    // to run in between.
    EXPECT_EQ(canvas->GetComponent<Canvas>()->GraphicsInDrawOrder()[0]->sceneObject(), b);
}

TEST(EventSystem, DragStartsPastThresholdAndCancelsTheClickOfAnotherObject) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    SceneObject* area = UiDriver::CreateBox("Area", canvas, {0, 0, 540, 960});
    area->AddComponent<Image>();
    // The probe sits on the parent, and the button does not handle drags, so a drag that starts on
    // the button is passed up to the area.
    auto& probe = area->AddComponent<DragProbe>();
    int clicks = 0;
    AddButton(area, "Button", {100, 100, 100, 100}, clicks);

    // Small moves below the threshold keep it a click.
    ui.events().PointerDown({150, 150});
    // Five units of movement are too few to start a drag, so the release still clicks and the
    // probe hears nothing.
    ui.events().PointerMove({155, 150});
    ui.events().PointerUp({155, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe.log, "");

    EXPECT_TRUE(ui.Drag("Canvas/Area/Button", {40, 0}, 2));
    // From (150, 150) the two steps go to x 170 and 190. The first one already passes the
    // threshold, so begin and the first drag both report 170.
    EXPECT_EQ(probe.log, "begin@170 drag@170 drag@190 end");
    // Still the one click from before: the drag went to the area, so the pressed button loses its
    // click.
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, SelectionFollowsPressesAndDestroyedObjectsAreDropped) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    int clicks = 0;
    Button& b = AddButton(canvas, "B", {0, 0, 100, 100}, clicks);
    ui.events().PointerDown({50, 50});
    // Selection is made by the press and does not wait for the release.
    EXPECT_EQ(ui.events().currentSelectedSceneObject(), b.sceneObject());
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Pressed);
    // The button goes away while pressed: the release finds nothing and clicks nothing.
    DestroyImmediate(b.sceneObject());
    ui.events().PointerUp({50, 50});
    EXPECT_EQ(clicks, 0);
    // The event system must not hand out a pointer to the destroyed object, so the selection reads
    // as null.
    EXPECT_EQ(ui.events().currentSelectedSceneObject(), nullptr);
}

TEST(EventSystem, AHandlerRemovedByAnotherDuringTheClickHearsNothing) {
    TestHost host;
    UiDriver ui;
    SceneObject* box = UiDriver::CreateBox("Box", UiDriver::CreateCanvas("Canvas"), {100, 100, 200, 100});
    box->AddComponent<Image>();
    auto& first = box->AddComponent<ClickProbe>();
    // The probe added first has to be called first, otherwise the second would count before it is
    // removed and the total would be 2.
    first.removes = &box->AddComponent<ClickProbe>();
    // The static count would otherwise carry over from an earlier run in the same process.
    ClickProbe::clicks = 0;
    EXPECT_TRUE(ui.Click("Canvas/Box"));
    EXPECT_EQ(ClickProbe::clicks, 1) << "only the handler still there is called";
    EXPECT_TRUE(ui.Click("Canvas/Box"));
    EXPECT_EQ(ClickProbe::clicks, 2);
}
