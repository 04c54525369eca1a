// Toggle and ToggleGroup: user clicks, plain sets and sets without notification.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// The subscription keeps a reference to `events`, so the vector must stay alive as long as the
// toggle can raise events. The checkmark becomes the toggle's graphic, and its drawn alpha is what
// the tests read as on or off.
Toggle& AddToggle(SceneObject* parent, const std::string& name, Rect rect, std::vector<bool>& events) {
    SceneObject* o = UiDriver::CreateBox(name, parent, rect);
    o->AddComponent<Image>();
    auto& t = o->AddComponent<Toggle>();
    auto& mark = UiDriver::CreateBox("Checkmark", o, {0, 0, 10, 10})->AddComponent<Image>();
    t.SetGraphic(&mark);
    t.onValueChanged.Subscribe([&events](bool on) { events.push_back(on); });
    return t;
}
}  // namespace

TEST(Toggle, RaisesOnClickAndOnSetButNotWithoutNotify) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    std::vector<bool> events;
    Toggle& t = AddToggle(canvas, "Sound", {0, 0, 100, 100}, events);
    EXPECT_EQ(t.graphic()->drawState().color.a, 0);

    EXPECT_TRUE(ui.Click("Canvas/Sound"));
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(t.graphic()->drawState().color.a, 1);
    EXPECT_TRUE(ui.Click("Canvas/Sound"));
    t.SetIsOn(true);
    t.SetIsOn(true);  // unchanged: no event
    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(t.graphic()->drawState().color.a, 0);
    // The two clicks give true and false, and the first SetIsOn(true) gives the last true. The
    // repeated set and the silent one add nothing.
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));

    t.SetInteractable(false);
    // Click still reports a hit on a toggle that is not interactable, so only isOn shows that the
    // click changed nothing.
    EXPECT_TRUE(ui.Click("Canvas/Sound"));
    EXPECT_FALSE(t.isOn());
}

TEST(ToggleGroup, KeepsOneToggleOnUnlessSwitchingOffIsAllowed) {
    TestHost host;
    UiDriver ui;
    SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
    auto& group = canvas->AddComponent<ToggleGroup>();
    std::vector<bool> a, b;
    Toggle& ta = AddToggle(canvas, "A", {0, 0, 100, 100}, a);
    Toggle& tb = AddToggle(canvas, "B", {200, 0, 100, 100}, b);
    ta.SetGroup(&group);
    tb.SetGroup(&group);
    host.RunFrames(1);  // the group turns its first toggle on at Start
    EXPECT_TRUE(ta.isOn());
    EXPECT_EQ(a, (std::vector<bool>{true}));

    EXPECT_TRUE(ui.Click("Canvas/B"));
    EXPECT_FALSE(ta.isOn());
    EXPECT_TRUE(tb.isOn());
    // Being switched off by the group raises an event on A, although the user clicked B.
    EXPECT_EQ(a, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ui.Click("Canvas/B"));  // the last one on stays on
    EXPECT_TRUE(tb.isOn());
    // The second click on B neither changes its state nor raises an event, so the list still holds
    // one entry.
    EXPECT_EQ(b, (std::vector<bool>{true}));

    ta.SetIsOnWithoutNotify(true);  // the others go off silently too
    EXPECT_FALSE(tb.isOn());
    EXPECT_EQ(b, (std::vector<bool>{true}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&ta}));

    group.SetAllowSwitchOff(true);
    // A is the only toggle on here, so switching it off leaves the group with none.
    EXPECT_TRUE(ui.Click("Canvas/A"));
    EXPECT_FALSE(group.AnyTogglesOn());

    // A toggle that leaves the group no longer counts.
    tb.SetGroup(nullptr);
    // B can turn on without being counted, because membership and not the shared parent canvas
    // decides what the group sees.
    tb.SetIsOn(true);
    EXPECT_FALSE(group.AnyTogglesOn());
}
