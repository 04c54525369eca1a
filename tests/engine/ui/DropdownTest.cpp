// Dropdown: options, caption, the open list and its events.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// One dropdown with a caption, an arrow and three options, plus a record of each value it raises.
struct DropdownScreen {
    std::vector<int32_t> events;  // before the host, which may still raise while tearing down
    TestHost host;
    UiDriver ui;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;

    DropdownScreen() {
        SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
        SceneObject* o = UiDriver::CreateBox("Target", canvas, {100, 600, 300, 60});
        o->AddComponent<Image>();
        dropdown = &o->AddComponent<Dropdown>();
        caption = &UiDriver::CreateBox("Label", o, {0, 0, 300, 60})->AddComponent<Text>();
        // The caption covers the dropdown's whole 300 x 60 box, so it is taken out of pointer hits
        // and leaves them to the dropdown.
        caption->SetRaycastTarget(false);
        UiDriver::CreateBox("Arrow", o, {270, 0, 30, 60});
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions({"#app_duel", "custom user", "#share-logs"});
        // Subscribed last, so nothing raised during setup is recorded. The handler keeps this
        // pointer, so the screen must stay where it was built.
        dropdown->onValueChanged.Subscribe([this](int32_t v) { events.push_back(v); });
    }
};
}  // namespace

TEST(Dropdown, ChoosingAnOptionRaisesAndClosesTheList) {
    DropdownScreen s;
    EXPECT_EQ(s.caption->text(), "#app_duel");
    EXPECT_FALSE(s.dropdown->IsExpanded());
    // Taken as a baseline because the dropdown already has its label and arrow as children;
    // opening adds exactly one more, the list.
    const int32_t closedChildren = s.dropdown->transform()->childCount();

    EXPECT_TRUE(s.ui.Click("Canvas/Target"));
    ASSERT_TRUE(s.dropdown->IsExpanded());
    EXPECT_EQ(s.dropdown->transform()->childCount(), closedChildren + 1);
    EXPECT_NE(s.ui.Find("Canvas/Target/Dropdown List/Item 2: #share-logs"), nullptr);
    // The list lies below the dropdown, above everything else.
    EXPECT_EQ(s.ui.Under({150, 600 - 60 - 30}), "Canvas/Target/Dropdown List/Item 1: custom user");

    EXPECT_TRUE(s.ui.Click("Canvas/Target/Dropdown List/Item 1: custom user"));
    EXPECT_FALSE(s.dropdown->IsExpanded());
    EXPECT_EQ(s.dropdown->value(), 1);
    EXPECT_EQ(s.caption->text(), "custom user");
    EXPECT_EQ(s.events, (std::vector<int32_t>{1}));
    // IsExpanded turns false at once, but the list object is only checked to be gone after a frame
    // has run.
    s.host.RunFrames(1);
    EXPECT_EQ(s.dropdown->transform()->childCount(), closedChildren);
    EXPECT_EQ(s.ui.Find("Canvas/Blocker"), nullptr);

    // Choosing the option already chosen changes nothing.
    EXPECT_TRUE(s.ui.SelectOption("Canvas/Target", 1));
    EXPECT_EQ(s.events, (std::vector<int32_t>{1}));
}

TEST(Dropdown, ClickOutsideTheListClosesItWithoutChoosing) {
    DropdownScreen s;
    EXPECT_TRUE(s.ui.Click("Canvas/Target"));
    // The point is right of the dropdown, which ends at x = 400. While the list is open the
    // blocker covers the canvas there and takes the click.
    EXPECT_EQ(s.ui.Under({500, 100}), "Canvas/Blocker");
    EXPECT_TRUE(s.ui.ClickAt({500, 100}));
    EXPECT_FALSE(s.dropdown->IsExpanded());
    EXPECT_TRUE(s.events.empty());
}

TEST(Dropdown, PlainSetRaisesAndClampsWithoutNotifyDoesNot) {
    DropdownScreen s;
    s.dropdown->SetValue(2);
    s.dropdown->SetValue(2);
    s.dropdown->SetValue(99);  // clamped to the last option: no change
    s.dropdown->SetValue(-1);  // clamped to the first
    s.dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(s.dropdown->value(), 1);
    EXPECT_EQ(s.caption->text(), "custom user");
    // Only real changes raise: 0 to 2 gives 2, the repeat and the clamped 99 leave it at 2, and -1
    // becomes 0 and gives 0. The silent set to 1 adds nothing.
    EXPECT_EQ(s.events, (std::vector<int32_t>{2, 0}));

    s.dropdown->ClearOptions();
    // Clearing takes the value from 1 to 0 and empties the caption without raising, as the
    // unchanged events below show.
    EXPECT_EQ(s.dropdown->value(), 0);
    EXPECT_EQ(s.caption->text(), "");
    s.dropdown->SetValue(3);  // no options: nothing to choose
    EXPECT_EQ(s.events, (std::vector<int32_t>{2, 0}));
}

TEST(Dropdown, CaptionImageShowsTheChosenOptionsSprite) {
    DropdownScreen s;
    auto texture = std::make_shared<Texture2D>(8, 8);
    auto sprite = Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f});
    auto& icon =
        UiDriver::CreateBox("Icon", s.ui.Find("Canvas/Target"), {0, 0, 60, 60})->AddComponent<Image>();
    s.dropdown->SetCaptionImage(&icon);
    // Appended after the three text options, so its index is 3; the chosen option is still 0.
    s.dropdown->AddOptions(std::vector<Dropdown::OptionData>{{"with icon", sprite}});
    EXPECT_FALSE(icon.enabled());  // the first option has no picture
    s.dropdown->SetValue(3);
    EXPECT_EQ(icon.sprite(), sprite);
    EXPECT_TRUE(icon.enabled());
    EXPECT_EQ(s.caption->text(), "with icon");
}
