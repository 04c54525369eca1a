// Slider: pressing and dragging, plain and silent sets, bounds and the handle's place.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// A slider from 0 to 10 over 200 units of width starting at x 100, so one unit of value is 20 on
// screen.
struct SliderScreen {
    std::vector<float> events;  // before the host, which may still raise while tearing down
    TestHost host;
    UiDriver ui;
    Slider* slider = nullptr;
    RectTransform* handle = nullptr;
    RectTransform* fill = nullptr;

    SliderScreen() {
        SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
        SceneObject* o = UiDriver::CreateBox("Volume", canvas, {100, 100, 200, 40});
        o->AddComponent<Image>();
        slider = &o->AddComponent<Slider>();
        SceneObject* fillArea = UiDriver::CreateBox("Fill Area", o, {0, 0, 200, 40});
        fill = UiDriver::CreateBox("Fill", fillArea, {0, 0, 0, 0})->rectTransform();
        SceneObject* handleArea = UiDriver::CreateBox("Handle Slide Area", o, {0, 0, 200, 40});
        SceneObject* h = UiDriver::CreateBox("Handle", handleArea, {0, 0, 20, 0});
        h->rectTransform()->SetPivot({0.5f, 0.5f});
        h->AddComponent<Image>();
        handle = h->rectTransform();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Set before the subscription below, so the setup leaves no entry in events.
        slider->SetMaxValue(10);
        slider->onValueChanged.Subscribe([this](float v) { events.push_back(v); });
    }
};
}  // namespace

TEST(Slider, PressAndDragSetTheValueAndRaise) {
    SliderScreen s;
    s.slider->SetWholeNumbers(true);
    // The tap at x 161 stands for 3.05, which whole numbers round to 3.
    EXPECT_TRUE(s.ui.ClickAt({100 + 200 * 0.3f + 1, 120}));
    EXPECT_EQ(s.slider->value(), 3);
    EXPECT_EQ(s.fill->anchorMax().x, 0.3f);
    // The handle's screen rect follows with the next frame: 100 + 0.3 * 200 = 160.
    s.host.RunFrames(1);
    EXPECT_FLOAT_EQ(s.handle->ScreenRect().center().x, 160);
    // Dragging the handle starts at once (no threshold) and keeps the grab offset.
    EXPECT_TRUE(s.ui.Drag("Canvas/Volume/Handle Slide Area/Handle", {100, 0}));
    EXPECT_EQ(s.slider->value(), 8);
    EXPECT_TRUE(s.ui.Drag("Canvas/Volume/Handle Slide Area/Handle", {500, 0}));
    EXPECT_EQ(s.slider->value(), 10);
    // Ten appears once: further moves past the end leave the value as it is and raise nothing.
    EXPECT_EQ(s.events, (std::vector<float>{3, 4, 6, 7, 8, 10}));
}

TEST(Slider, PlainSetClampsAndRaisesWithoutNotifyDoesNot) {
    SliderScreen s;
    s.slider->SetValue(2.5f);
    // The same value again raises nothing.
    s.slider->SetValue(2.5f);
    s.slider->SetValue(42);
    s.slider->SetValueWithoutNotify(1);
    EXPECT_EQ(s.slider->value(), 1);
    EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 0.1f);
    s.slider->SetMinValue(4);  // re-clamps like a plain set
    EXPECT_EQ(s.slider->value(), 4);
    // The value 4 is whole already, so no event comes from this; 6.6 below becomes 7.
    s.slider->SetWholeNumbers(true);
    s.slider->SetValue(6.6f);
    EXPECT_EQ(s.events, (std::vector<float>{2.5f, 10, 4, 7}));

    // The widest integer range stays exact enough to place whole numbers.
    s.slider->SetMinValue(-2147483648.0f);
    s.slider->SetMaxValue(2147483648.0f);
    s.slider->SetValue(1e9f);
    // 1e9 can be held exactly by a float, so any detour through a rounded 0 to 1 position would
    // show up here.
    EXPECT_EQ(s.slider->value(), 1e9f);
    s.slider->SetInteractable(false);
    // Drops the events of the sets above, so that the check sees the tap alone.
    s.events.clear();
    // The slider is still hit, but it ignores the press.
    EXPECT_TRUE(s.ui.ClickAt({110, 120}));
    EXPECT_TRUE(s.events.empty());
}
