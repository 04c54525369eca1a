// InputField: typing, ending an edit, content types and the plain and silent sets.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// A name field with its label and placeholder as children, plus a second box to click on. Both
// events of the field are recorded in order, so tests can check what was raised as well as the
// final text.
struct FieldScreen {
    std::vector<std::string> changes, ends;  // before the host: its teardown ends the edit
    TestHost host;
    UiDriver ui;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;

    FieldScreen() {
        SceneObject* canvas = UiDriver::CreateCanvas("Canvas");
        SceneObject* o = UiDriver::CreateBox("Name", canvas, {100, 100, 300, 60});
        o->AddComponent<Image>();
        field = &o->AddComponent<InputField>();
        label = &UiDriver::CreateBox("Text", o, {0, 0, 300, 60})->AddComponent<Text>();
        hint = &UiDriver::CreateBox("Placeholder", o, {0, 0, 300, 60})->AddComponent<Text>();
        hint->SetText("Enter a name");
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        // Both lambdas hold this, so a FieldScreen must stay where it was built and not be copied
        // or moved.
        field->onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
        // The image gives a tap outside the field something to land on.
        UiDriver::CreateBox("Elsewhere", canvas, {0, 500, 100, 100})->AddComponent<Image>();
    }
};
}  // namespace

TEST(InputField, TypingRaisesEachChangeAndReturnEndsTheEdit) {
    FieldScreen s;
    // An empty field shows its placeholder; the first typed character hides it.
    EXPECT_TRUE(s.hint->enabled());
    // The two escaped bytes are one UTF-8 character. Four bytes therefore give three changes, and
    // no change ever shows half a character.
    EXPECT_TRUE(s.ui.Type("Canvas/Name", "ab\xC3\xA9"));
    EXPECT_TRUE(s.field->isFocused());
    EXPECT_EQ(s.changes, (std::vector<std::string>{"a", "ab", "ab\xC3\xA9"}));
    EXPECT_EQ(s.label->text(), "ab\xC3\xA9");
    EXPECT_FALSE(s.hint->enabled());
    s.ui.PressKey(EditKey::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(s.field->text(), "ab");
    s.ui.PressKey(EditKey::Return);
    EXPECT_FALSE(s.field->isFocused());
    // The edit's end is reported once, with the text as it stands after the Backspace.
    EXPECT_EQ(s.ends, (std::vector<std::string>{"ab"}));
    s.ui.events().TextInput("zzz");  // not focused: ignored
    EXPECT_EQ(s.field->text(), "ab");
}

TEST(InputField, EscapeRestoresAndClickingElsewhereEndsTheEdit) {
    FieldScreen s;
    // The silent set leaves no entry in changes and gives Escape a text to return to.
    s.field->SetTextWithoutNotify("Kenji");
    EXPECT_TRUE(s.ui.Type("Canvas/Name", "!!"));
    s.ui.PressKey(EditKey::Escape);
    EXPECT_EQ(s.field->text(), "Kenji");
    EXPECT_EQ(s.changes.back(), "Kenji");  // the restore is a change too
    // The end event carries the restored text, not the "Kenji!!" that was typed.
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Kenji"}));

    EXPECT_TRUE(s.ui.Type("Canvas/Name", "X"));
    // Unlike Escape, losing the focus keeps what was typed.
    EXPECT_TRUE(s.ui.Click("Canvas/Elsewhere"));
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends.back(), "KenjiX");
}

TEST(InputField, PlainSetRaisesWithoutNotifyDoesNot) {
    FieldScreen s;
    s.field->SetText("one");
    // Setting the text it already has raises nothing, which is why changes holds "one" just once.
    s.field->SetText("one");
    s.field->SetTextWithoutNotify("two");
    EXPECT_EQ(s.field->text(), "two");
    EXPECT_EQ(s.label->text(), "two");
    EXPECT_EQ(s.changes, (std::vector<std::string>{"one"}));
    // Sets made by code are no edits, so onEndEdit stays quiet.
    EXPECT_TRUE(s.ends.empty());
}

TEST(InputField, ContentTypeFiltersTypedAndSetText) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        // This is the text the field stores; shown is what its label displays. They differ only
        // for the masked types.
        const char* kept;
        const char* shown;
    };
    // A minus counts only in front, so "-12-3a" becomes "-123". A second point or @ is dropped, as
    // is a dot right after another. Name puts each word in title case and reduces the double space
    // to one.
    const Case cases[] = {
        {InputField::ContentType::Standard, "a b\n", "a b", "a b"},  // Return ends a single-line edit
        {InputField::ContentType::IntegerNumber, "-12-3a", "-123", "-123"},
        {InputField::ContentType::DecimalNumber, "1.2.3", "1.23", "1.23"},
        {InputField::ContentType::Alphanumeric, "a b_c1", "abc1", "abc1"},
        {InputField::ContentType::Name, "jOHN  smith", "John Smith", "John Smith"},
        {InputField::ContentType::EmailAddress, "a@b@c..d", "a@bc.d", "a@bc.d"},
        {InputField::ContentType::Password, "secret", "secret", "******"},
        {InputField::ContentType::Pin, "12ab", "12", "**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new screen for each case, so that typing starts from an empty, unfocused field.
        FieldScreen s;
        s.field->SetContentType(c.type);
        EXPECT_TRUE(s.ui.Type("Canvas/Name", c.typed));
        EXPECT_EQ(s.field->text(), c.kept);
        EXPECT_EQ(s.label->text(), c.shown);
        // The raw string is now set in one go. Where typed and kept differ, a set without the
        // filter would put the refused characters back.
        s.field->SetText(c.typed);
        EXPECT_EQ(s.field->text(), c.kept);
    }
}

TEST(InputField, LimitReadOnlyAndNotInteractableRefuseInput) {
    FieldScreen s;
    s.field->SetCharacterLimit(3);
    // The true result says only that the field was reached, not that all the text was accepted: d,
    // e and f are refused.
    EXPECT_TRUE(s.ui.Type("Canvas/Name", "abcdef"));
    EXPECT_EQ(s.field->text(), "abc");
    // Ends the edit so that the next part focuses the field afresh.
    s.ui.PressKey(EditKey::Return);

    s.field->SetReadOnly(true);
    EXPECT_TRUE(s.ui.Type("Canvas/Name", "x"));
    // Read-only refuses deletion as well as typing.
    s.ui.PressKey(EditKey::Backspace);
    EXPECT_EQ(s.field->text(), "abc");
    s.ui.PressKey(EditKey::Return);

    // Lifted first, so that only the interactable flag can refuse the input below.
    s.field->SetReadOnly(false);
    s.field->SetInteractable(false);
    // The field is still hit by the tap, but it does not take the focus.
    EXPECT_TRUE(s.ui.Type("Canvas/Name", "x"));
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.field->text(), "abc");
}
