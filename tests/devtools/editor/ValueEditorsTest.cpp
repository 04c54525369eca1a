// The value editors of the rows, through their widgets: booleans, enumerations, text, vectors, the
// fallback for other types, read-only rows, and the refresh on a frame count.
#include <gtest/gtest.h>

#include "devtools/editor/NumericsSerialization.h"
#include "devtools/editor/TypeSerialization.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "tests/devtools/editor/EditorFixture.h"

namespace {
using namespace Pelnor::InGame::Editor;

// An open panel with one probe object in its tree. The probe is spawned before the parameters are
// opened, so its rows are there when the tests look for them. The host owns the probe; this struct
// keeps plain pointers to it and to the row last looked up.
struct ProbeRows {
    ProbeRows() {
        probe = &e.host.Spawn("ProbeObject").AddComponent<EditorTest::Probe>();
        e.OpenParameters();
    }
    // Finds the row of a member, scrolls it into view so that the driver can reach its widgets,
    // and returns its editor as the type the test expects. It also leaves the row in `row`, so a
    // later row->UpdateVisualValue() refreshes the member asked for last.
    template <class Editor>
    Editor& EditorOf(const std::string& member) {
        row = e.Row("Probe", "ProbeObject", member);
        EXPECT_NE(row, nullptr) << member;
        e.ScrollTo(row->sceneObject());
        auto* editor = dynamic_cast<Editor*>(row->typeSerialization.get());
        EXPECT_NE(editor, nullptr) << member;
        return *editor;
    }
    std::string PathOf(const Engine::Component* c) const { return UiDriver::PathOf(c->sceneObject()); }
    ::testing::AssertionResult Retype(Engine::UI::InputField* field, const std::string& text) {
        // The old text goes without a notification, so the clearing itself writes nothing to the
        // member and the typed text stands alone in the field.
        field->SetTextWithoutNotify("");
        return e.ui->Type(PathOf(field), text);
    }

    EditorTest::Editor e;
    EditorTest::Probe* probe = nullptr;
    InGameEditorCell* row = nullptr;
};

// The dropdown works with positions in the option list, not with the enumeration's numbers: B has
// the number 2 but is position 1, and choosing position 0 must write A.
TEST(ValueEditors, EnumRowsListTheNamesAndWriteTheChosenValue) {
    ProbeRows r;
    auto& editor = r.EditorOf<EnumSerialization>("mode");
    Engine::UI::Dropdown& dropdown = *editor.dropdown;
    ASSERT_EQ(dropdown.options().size(), 2u);
    EXPECT_EQ(dropdown.options()[0].text, "A");
    EXPECT_EQ(dropdown.value(), 1);  // B = 2 is the second option
    EXPECT_EQ(r.probe->mode, EditorTest::Mode::B);
    ASSERT_TRUE(r.e.ui->SelectOption(r.PathOf(&dropdown), 0));
    EXPECT_EQ(r.probe->mode, EditorTest::Mode::A);
}

TEST(ValueEditors, AnEnumValueWithoutANameShowsNoOptionAndAnyChoiceWritesIt) {
    ProbeRows r;
    auto& editor = r.EditorOf<EnumSerialization>("mode");
    Engine::UI::Dropdown& dropdown = *editor.dropdown;
    // Both options are tried because a dropdown that silently fell back to one of them would see
    // no change when the user picks that same one, and the member would keep its 3.
    for (int32_t first : {0, 1}) {
        SCOPED_TRACE(first);
        r.probe->mode = static_cast<EditorTest::Mode>(3);
        // The member was changed behind the editor's back, so the row has to be told to read it
        // again.
        r.row->UpdateVisualValue();
        EXPECT_EQ(dropdown.value(), -1);
        EXPECT_EQ(dropdown.captionText()->text(), "");
        // Whichever option the caption would have fallen back to, choosing it writes it.
        ASSERT_TRUE(r.e.ui->SelectOption(r.PathOf(&dropdown), first));
        EXPECT_EQ(r.probe->mode, first == 0 ? EditorTest::Mode::A : EditorTest::Mode::B);
        EXPECT_EQ(dropdown.captionText()->text(), first == 0 ? "A" : "B");
        r.e.host.RunFrames(1);  // the closed list goes at the end of the frame
    }
}

TEST(ValueEditors, VectorAxesTakeNumbersAndIgnoreOtherText) {
    ProbeRows r;
    auto& editor = r.EditorOf<Vector3Serialization>("place");
    EXPECT_EQ(editor.inputFieldZ->text(), "3");
    // Text that is no number leaves the whole vector as it was. With 7.5 only y changes, and x and
    // z keep their 1 and 3.
    EXPECT_TRUE(r.Retype(editor.inputFieldY.get(), "abc"));
    EXPECT_EQ(r.probe->place, (Engine::Vector3{1, 2, 3}));
    EXPECT_TRUE(r.Retype(editor.inputFieldY.get(), "7.5"));
    EXPECT_EQ(r.probe->place, (Engine::Vector3{1, 7.5f, 3}));
    auto& flat = r.EditorOf<Vector2Serialization>("offset");
    EXPECT_TRUE(r.Retype(flat.inputFieldX.get(), "-4"));
    EXPECT_EQ(r.probe->offset, (Engine::Vector2{-4, 2}));
}

TEST(ValueEditors, TextAndBoolRowsWriteWhatTheUserEntersAndDisplaysWriteNothing) {
    ProbeRows r;
    auto& text = r.EditorOf<StringSerialization>("label");
    EXPECT_EQ(text.inputField->text(), "hi");
    // Showing a null text shows it empty and leaves the member alone.
    text.DisplayValue(Platform::Value());
    EXPECT_EQ(text.inputField->text(), "");
    EXPECT_EQ(r.probe->label, "hi");
    EXPECT_TRUE(r.e.ui->Type(r.PathOf(text.inputField.get()), "yo"));
    EXPECT_EQ(r.probe->label, "yo");

    auto& flag = r.EditorOf<BoolSerialization>("flag");
    ASSERT_TRUE(r.e.ui->Click(r.PathOf(flag.toggle.get())));
    EXPECT_TRUE(r.probe->flag);
    // The refresh turns the widget from on to off after a change made in code. `row` is the flag's
    // row here, since that was the last one looked up.
    r.probe->flag = false;
    r.row->UpdateVisualValue();
    EXPECT_FALSE(flag.toggle->isOn());
    EXPECT_FALSE(r.probe->flag);
}

TEST(ValueEditors, ReadOnlyAndUnknownRowsCannotBeEdited) {
    ProbeRows r;
    auto& locked = r.EditorOf<TypeSerialization>("locked");
    // The read-only colours belong to the general editor type and the input field to the numeric
    // one, so the same object is used through both.
    auto* numeric = dynamic_cast<BaseNumericsSerialization*>(&locked);
    ASSERT_NE(numeric, nullptr);
    Engine::UI::InputField& field = *numeric->vars->inputField;
    EXPECT_FALSE(field.interactable());
    EXPECT_EQ(field.targetGraphic()->color(), locked.readOnlyBgColor);
    EXPECT_EQ(field.textComponent()->color(), locked.readOnlyTextcolor);
    // The result of typing is left unchecked, as the field is not interactable. What counts is
    // that the member still holds 7.
    r.e.ui->Type(r.PathOf(&field), "9");
    EXPECT_EQ(r.probe->locked, 7);

    auto& list = r.EditorOf<UnknownSerialization>("list");
    // For a type without an editor of its own the row shows the text the value gives of itself,
    // and the field is locked although the member is not marked read-only by the test.
    EXPECT_EQ(list.inputField->text(), Platform::Value::From(r.probe->list).ToString());
    EXPECT_FALSE(list.inputField->interactable());

    // A property without a setter shows its value; an edit is ignored.
    auto& doubled = r.EditorOf<BaseNumericsSerialization>("Doubled");
    EXPECT_EQ(doubled.vars->inputField->text(), "10");
    // Unlike the locked row, this field does take the typing. The edit is dropped on the way to
    // the object, and count keeps its 5.
    EXPECT_TRUE(r.Retype(doubled.vars->inputField.get(), "3"));
    EXPECT_EQ(r.probe->count, 5);
}

TEST(ValueEditors, AWrongValueTypeWarnsAndLeavesTheWidget) {
    ProbeRows r;
    std::vector<std::string> lines;
    auto listener = Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType) { lines.push_back(m); });
    // The listener is added after the panel has been opened, so lines from the setup stay out. The
    // exact comparison below also means that looking up the three rows logs nothing.
    Engine::LogCallbacks::AddListener(listener);
    r.EditorOf<BoolSerialization>("flag").DisplayValue(Platform::Value::From(int32_t{3}));
    r.EditorOf<EnumSerialization>("mode").DisplayValue(Platform::Value::From(int32_t{3}));
    // A null value has an empty text, which leaves nothing between the quotes of the warning.
    r.EditorOf<Vector2Serialization>("offset").DisplayValue(Platform::Value());
    // The listener holds a reference to the local `lines`, so it must be gone before the test
    // returns.
    Engine::LogCallbacks::RemoveListener(listener);
    EXPECT_EQ(lines, (std::vector<std::string>{"Unable to cast `3` to bool", "Unable to cast `3` to Enum",
                                               "Unable to cast `` to Vector2"}));
}

TEST(ValueEditors, AFrameCountRefreshRereadsWhileTheNodeIsOpen) {
    EditorTest::Editor e;
    auto& probe = e.host.Spawn("Ticker").AddComponent<EditorTest::AutoProbe>();
    e.OpenParameters();
    InGameEditorCell* row = e.Row("AutoProbe", "Ticker", "ticks");
    ASSERT_NE(row, nullptr);
    auto& field = *dynamic_cast<BaseNumericsSerialization*>(row->typeSerialization.get())->vars->inputField;
    probe.ticks = 8;
    // Ten frames are enough for one refresh to fall due, without any call to the row.
    e.host.RunFrames(10);
    EXPECT_EQ(field.text(), "8");
    // Folded, nothing is re-read; unfolding re-reads at once.
    e.panel()->SetInstanceVisibility(&probe, false, std::nullopt, false);
    probe.ticks = 9;
    // Twelve frames are more than the ten that brought the 8 in, so the stale 8 can only come from
    // the node being folded.
    e.host.RunFrames(12);
    EXPECT_EQ(field.text(), "8");
    e.panel()->SetInstanceVisibility(&probe, true, std::nullopt, false);
    // No frame has run since the unfolding, so the 9 was read inside the call itself.
    EXPECT_EQ(field.text(), "9");
}

TEST(ValueEditors, ARealTimeRefreshGoesOnWhileGameTimeIsPaused) {
    EditorTest::Editor e;
    auto& probe = e.host.Spawn("Clock").AddComponent<EditorTest::RealTimeProbe>();
    e.OpenParameters();
    InGameEditorCell* row = e.Row("RealTimeProbe", "Clock", "seconds");
    ASSERT_NE(row, nullptr);
    auto& field = *dynamic_cast<BaseNumericsSerialization*>(row->typeSerialization.get())->vars->inputField;
    // With a scale of 0 game time stands still, so a refresh that counted game time would never
    // come.
    Engine::Time::SetTimeScale(0);
    probe.seconds = 4;
    // 0.3 seconds is short of the half second and the old 0 stays. The next 0.3 makes 0.6, past
    // the limit, and the 4 appears.
    e.host.Advance(0.3);
    EXPECT_EQ(field.text(), "0");
    e.host.Advance(0.3);  // half a real second since the node opened
    EXPECT_EQ(field.text(), "4");
    probe.seconds = 6;
    e.host.Advance(0.55);
    EXPECT_EQ(field.text(), "6");
    // The scale is shared by the whole process, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1);
}

}  // namespace
