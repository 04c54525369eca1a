// The numeric value editor on every one of its eleven types, through the row's widgets: typed
// text is parsed, clamped and written; half-typed text writes nothing; the step buttons add and
// subtract with the type's wrap-around; displays never write.
#include <gtest/gtest.h>

#include <limits>

#include "devtools/editor/CellTree.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/NumericsSerialization.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

namespace EditorTest {
// One field of each numeric type.
class NumericProbe : public Engine::Behaviour {
public:
    uint8_t b = 0;
    int8_t sb = 0;
    int16_t s = 0;
    uint16_t us = 0;
    int32_t i = 0;
    uint32_t ui = 0;
    int64_t l = 0;
    uint64_t ul = 0;
    float f = 0;
    double d = 0;
    Platform::Decimal m;
};
}  // namespace EditorTest

REFLECT_TYPE(EditorTest::NumericProbe, "EditorTest.NumericProbe", Engine::Behaviour) {
    field("b", &Self::b);
    field("sb", &Self::sb);
    field("s", &Self::s);
    field("us", &Self::us);
    field("i", &Self::i);
    field("ui", &Self::ui);
    field("l", &Self::l);
    field("ul", &Self::ul);
    field("f", &Self::f);
    field("d", &Self::d);
    field("m", &Self::m);
}

namespace {
using namespace Pelnor::InGame::Editor;
using EditorTest::NumericProbe;
using Platform::Reflection::TypeOf;

template <class T>
std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, Platform::Decimal>)
        return v.ToString();
    else
        return Platform::Format::Text(v);
}

template <class T>
T Parse(const std::string& text) {
    return Pelnor::Tools::Extensions::StringExtensions::Parse<T>(text);
}

ExposeFieldAttribute Marker(float min, float max, bool shifter = false, float step = 1, bool slider = false) {
    ExposeFieldAttribute a;
    a.Min = min;
    a.Max = max;
    a.Shifter = shifter;
    a.ShifterValue = step;
    a.Slider = slider;
    return a;
}
constexpr float kLow = std::numeric_limits<float>::lowest();
constexpr float kHigh = std::numeric_limits<float>::max();

// One numeric row on a canvas, for a field of the probe.
template <class T>
struct NumericRow {
    NumericRow(const char* fieldName, T NumericProbe::*member, const ExposeFieldAttribute& options, T initial)
        : member(member), marker(options) {
        canvas = UiDriver::CreateCanvas("Canvas");
        probe = &host.Spawn("Probe").AddComponent<NumericProbe>();
        probe->*member = initial;
        const auto& type = TypeOf<NumericProbe>();
        record = std::make_shared<ExposedFieldRepresentation>(type, *type.GetField(fieldName), marker);
        row = CellGroupInstance::CreateGenericCellFor(type, record, probe, canvas->transform(), false);
        editor = dynamic_cast<NumericsSerialization<T>*>(row->typeSerialization.get());
        row->UpdateVisualValue();
        host.RunFrames(1);
    }
    T value() const { return probe->*member; }
    std::string shown() const { return editor->vars->inputField->text(); }
    std::string fieldPath() const { return UiDriver::PathOf(editor->vars->inputField->sceneObject()); }
    // Clears the field from code (no edit), then types as a user.
    ::testing::AssertionResult Type(const std::string& text) {
        editor->vars->inputField->SetTextWithoutNotify("");
        return ui.Type(fieldPath(), text);
    }
    ::testing::AssertionResult Plus() {
        return ui.Click(UiDriver::PathOf(editor->vars->shifterPlusButton->sceneObject()));
    }
    ::testing::AssertionResult Minus() {
        return ui.Click(UiDriver::PathOf(editor->vars->shifterMinusButton->sceneObject()));
    }

    TestHost host;
    UiDriver ui;
    T NumericProbe::*member;
    ExposeFieldAttribute marker;
    Engine::SceneObject* canvas = nullptr;
    NumericProbe* probe = nullptr;
    std::shared_ptr<ExposedFieldRepresentation> record;
    InGameEditorCell* row = nullptr;
    NumericsSerialization<T>* editor = nullptr;
};

template <class T>
void NumericCases(const char* name, T NumericProbe::*member) {
    SCOPED_TRACE(name);
    constexpr bool whole = std::is_integral_v<T>;
    {
        // Min 0, Max 10: over the bound writes the bound; half-typed text writes nothing; an
        // emptied field writes 0 and shows "0".
        NumericRow<T> r(name, member, Marker(0, 10), Parse<T>("4"));
        ASSERT_NE(r.editor, nullptr);
        EXPECT_EQ(r.shown(), "4");
        EXPECT_TRUE(r.Type("15"));
        EXPECT_EQ(Text(r.value()), "10");
        EXPECT_EQ(r.shown(), "10");
        r.probe->*member = Parse<T>("3");
        EXPECT_TRUE(r.Type("-"));
        EXPECT_EQ(Text(r.value()), "3");
        EXPECT_TRUE(r.Type("3."));
        EXPECT_EQ(Text(r.value()), "3");
        r.ui.PressKey(Engine::UI::EditKey::Backspace);
        r.ui.PressKey(Engine::UI::EditKey::Backspace);
        EXPECT_EQ(Text(r.value()), "0");
        EXPECT_EQ(r.shown(), "0");
    }
    {
        // Steps of 2 above a bound of 5: from 6, minus stops at the bound, plus adds 2.
        NumericRow<T> r(name, member, Marker(5, kHigh, true, 2), Parse<T>("6"));
        ASSERT_TRUE(r.Minus());
        EXPECT_EQ(Text(r.value()), "5");
        ASSERT_TRUE(r.Plus());
        EXPECT_EQ(Text(r.value()), "7");
        EXPECT_EQ(r.shown(), "7");
    }
    if constexpr (whole) {
        {
            // Without bounds the steps wrap around at the type's width.
            NumericRow<T> r(name, member, Marker(kLow, kHigh, true, 1), std::numeric_limits<T>::max());
            EXPECT_TRUE(r.Plus());
            EXPECT_EQ(r.value(), std::numeric_limits<T>::lowest());
            EXPECT_TRUE(r.Minus());
            EXPECT_EQ(r.value(), std::numeric_limits<T>::max());
        }
        // A fractional step is no whole number: the set-up says so and both buttons add 0.
        NumericRow<T> half(name, member, Marker(kLow, kHigh, true, 0.5f), Parse<T>("9"));
        EXPECT_TRUE(half.Plus());
        EXPECT_EQ(Text(half.value()), "9");
    } else {
        NumericRow<T> r(name, member, Marker(0.5f, kHigh, true, 0.25f), Parse<T>("1"));
        // Pasted at once (typed key by key, "0" would already meet the bound).
        r.editor->vars->inputField->SetText("0.2");
        EXPECT_EQ(Text(r.value()), "0.5");
        EXPECT_EQ(r.shown(), "0.5");
        ASSERT_TRUE(r.Plus());
        EXPECT_EQ(Text(r.value()), "0.75");
    }
    {
        // Text that is no number leaves the value and says so.
        NumericRow<T> r(name, member, Marker(kLow, kHigh), Parse<T>("2"));
        EXPECT_TRUE(r.Type("x"));
        EXPECT_EQ(Text(r.value()), "2");
    }
}

TEST(NumericsSerialization, EveryNumericTypeClampsStepsAndIgnoresHalfTypedText) {
    NumericCases<uint8_t>("b", &NumericProbe::b);
    NumericCases<int8_t>("sb", &NumericProbe::sb);
    NumericCases<int16_t>("s", &NumericProbe::s);
    NumericCases<uint16_t>("us", &NumericProbe::us);
    NumericCases<int32_t>("i", &NumericProbe::i);
    NumericCases<uint32_t>("ui", &NumericProbe::ui);
    NumericCases<int64_t>("l", &NumericProbe::l);
    NumericCases<uint64_t>("ul", &NumericProbe::ul);
    NumericCases<float>("f", &NumericProbe::f);
    NumericCases<double>("d", &NumericProbe::d);
    NumericCases<Platform::Decimal>("m", &NumericProbe::m);
}

TEST(NumericsSerialization, WrapArounds) {
    {
        NumericRow<uint32_t> r("ui", &NumericProbe::ui, Marker(kLow, kHigh, true, 1), 0);
        ASSERT_TRUE(r.Minus());
        EXPECT_EQ(r.value(), 4294967295u);
    }
    {
        NumericRow<int32_t> r("i", &NumericProbe::i, Marker(kLow, kHigh, true, 1), 2147483647);
        ASSERT_TRUE(r.Plus());
        EXPECT_EQ(r.value(), -2147483647 - 1);
    }
    {
        // Wrap-around before clamping.
        NumericRow<uint8_t> r("b", &NumericProbe::b, Marker(kLow, kHigh, true, 10), 250);
        ASSERT_TRUE(r.Plus());
        EXPECT_EQ(r.value(), 4);
    }
}

TEST(NumericsSerialization, ShowingAValueThroughTheSliderNeverWritesIt) {
    {
        NumericRow<int32_t> r("i", &NumericProbe::i, Marker(kLow, kHigh, false, 1, true), 123456789);
        Engine::UI::Slider& slider = *r.editor->vars->slider;
        // No bounds: the slider spans the whole int range, as floats, in whole numbers.
        EXPECT_EQ(slider.minValue(), -2147483648.0f);
        EXPECT_EQ(slider.maxValue(), 2147483648.0f);
        EXPECT_TRUE(slider.wholeNumbers());
        EXPECT_TRUE(slider.sceneObject()->activeInHierarchy());
        r.row->UpdateVisualValue();
        r.host.RunFrames(2);
        EXPECT_EQ(r.value(), 123456789);
        EXPECT_EQ(r.shown(), "123456789");
    }
    // A slider row outside its bounds shows the live value without clamping it.
    NumericRow<int32_t> bounded("i", &NumericProbe::i, Marker(0, 10, false, 1, true), 50);
    bounded.row->UpdateVisualValue();
    bounded.host.RunFrames(2);
    EXPECT_EQ(bounded.value(), 50);
    EXPECT_EQ(bounded.shown(), "50");
}

TEST(NumericsSerialization, AFractionalBoundOnAWholeNumberEndsTheEditWithAnError) {
    NumericRow<int32_t> r("i", &NumericProbe::i, Marker(0.5f, kHigh), 4);
    EXPECT_TRUE(r.Type("-3"));  // "-" writes nothing; "-3" meets the bound, which is no int
    EXPECT_EQ(r.value(), 4);
}

TEST(NumericsSerialization, AValueOfAnotherTypeLeavesTheWidgetsAndWarns) {
    NumericRow<int32_t> r("i", &NumericProbe::i, Marker(kLow, kHigh), 4);
    std::vector<std::string> lines;
    auto listener = Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType) { lines.push_back(m); });
    Engine::LogCallbacks::AddListener(listener);
    r.editor->DisplayValue(Platform::Value::From(std::string("abc")));
    Engine::LogCallbacks::RemoveListener(listener);
    EXPECT_EQ(r.shown(), "4");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unable to cast `abc` to System.Int32"), lines.end());
}

TEST(NumericsSerialization, AReadOnlyRowGreysItsFieldAndItsStepButtons) {
    ExposeFieldAttribute marker = Marker(kLow, kHigh, true, 1);
    marker.ReadOnly = true;
    NumericRow<int32_t> r("i", &NumericProbe::i, marker, 4);
    NumericsSerializationVars& v = *r.editor->vars;
    EXPECT_FALSE(v.inputField->interactable());
    EXPECT_EQ(v.inputField->textComponent()->color(), r.editor->readOnlyTextcolor);
    for (Engine::UI::Button* b : {v.shifterPlusButton.get(), v.shifterMinusButton.get()}) {
        EXPECT_FALSE(b->interactable());
        auto* image = b->sceneObject()->GetComponent<Engine::UI::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color(), r.editor->readOnlyTextcolor);
    }
}

TEST(NumericsSerialization, TheBridgeAndTheEditorShareOneOptionRecord) {
    NumericRow<int32_t> r("i", &NumericProbe::i, Marker(0, 10), 4);
    auto* bridge = r.editor->sceneObject()->GetComponent<NumericsSerializationBridge>();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->vars, r.editor->vars);
    bridge->Setup();
    EXPECT_TRUE(r.editor->vars->useMax);
    EXPECT_EQ(r.editor->vars->max, 10);
    // The template's own record is another one: copies never write into the template.
    auto* source = dynamic_cast<BaseNumericsSerialization*>(
        InGameEditor::Instance()->templateRefs.typeSerializationsTemplates.Find("System.Int32"));
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->vars, r.editor->vars);
    EXPECT_FALSE(source->vars->useMax);
}

}  // namespace
