// The numeric value editor of the in-game editor's rows, made concrete for the eleven numeric
// types: a text field, optionally a slider and two step buttons. Typed text is parsed in the
// current culture and kept inside the range from the member's marker and the type's own bounds;
// the result is written into the live object through the row. Step sums wrap around like the
// type's own arithmetic (computed without signed overflow); the decimal sum is exact and an
// overflow is an error.
//
// Widgets are set from code without notifying, so showing a value never changes it (an int of
// 123456789 shown through a float slider stays 123456789). The editor and its bridge share one
// option record from the template on, so the marker's bounds written by the row factory survive
// the bridge's set-up.
// Main thread only.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/TypeSerialization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "foundation/extensions/StringExtensions.h"
#include "platform/core/Decimal.h"
#include "platform/core/Format.h"
#include "platform/reflection/ValueTraits.h"

namespace Pelnor::InGame::Editor {

struct NumericsSerializationVars {
    Engine::Ref<Engine::UI::InputField> inputField;
    Engine::Ref<Engine::UI::Slider> slider;
    std::vector<Engine::Ref<Engine::SceneObject>> sliderContent;
    bool useMin = false, useMax = false, useSlider = false;
    float min = std::numeric_limits<float>::lowest();
    float max = std::numeric_limits<float>::max();
    bool useShifter = false;
    float shifterValue = 1;
    std::vector<Engine::Ref<Engine::SceneObject>> shifterContent;
    Engine::Ref<Engine::UI::Button> shifterPlusButton, shifterMinusButton;

    void Remap(const Engine::CloneMap& map);
};

class BaseNumericsSerialization : public TypeSerialization {
public:
    // Shared with the bridge on the same object.
    std::shared_ptr<NumericsSerializationVars> vars = std::make_shared<NumericsSerializationVars>();

    virtual void SetupNumerics(const ParentEditableExposeAttribute* attribute) = 0;
    virtual void OnSliderInputChanged(float val) = 0;
    virtual void OnInputChanged(const std::string& str) = 0;
    virtual void IncreaseShifter() = 0;
    virtual void DecreaseShifter() = 0;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    BaseNumericsSerialization() = default;
    // A copy has its own record (the bridge copied with it adopts it).
    BaseNumericsSerialization(const BaseNumericsSerialization& other);
    // The float text of a number, and 32-bit float conversion of a double (beyond the float range
    // an infinity, where a plain cast would be undefined).
    static std::string FloatText(float value) { return Platform::Format::Single(value); }
    static float ToFloat(double value);
    // True while widgets are set from code: their change events are then no input.
    bool displaying = false;
};

// The decimal arithmetic the platform's Decimal lacks: exact sum (OverflowException beyond its
// range) and negation.
namespace DecimalMath {
Platform::Decimal Add(const Platform::Decimal& a, const Platform::Decimal& b);
Platform::Decimal Negate(const Platform::Decimal& a);
double ToDouble(const Platform::Decimal& a);
}  // namespace DecimalMath

template <class T>
class NumericsSerialization : public BaseNumericsSerialization {
public:
    T shifterTValue{};
    T shifterTNegativeValue{};

    virtual T defaultMin() const = 0;
    virtual T defaultMax() const = 0;
    virtual bool WholeNumbers() const { return true; }
    virtual void ChangeShifter(T value) = 0;

    void SetupNumerics(const ParentEditableExposeAttribute* marker) override {
        NumericsSerializationVars& v = *vars;
        const float lowest = std::numeric_limits<float>::lowest(),
                    highest = std::numeric_limits<float>::max();
        const float markerMin = marker ? marker->Min : lowest, markerMax = marker ? marker->Max : highest;
        v.useSlider = marker && marker->Slider;
        v.useMin = v.useSlider || markerMin > lowest;
        if (v.useMin) v.min = std::max({markerMin, GetFloatValue(defaultMin(), lowest), lowest});
        v.useMax = v.useSlider || markerMax < highest;
        if (v.useMax) v.max = std::min({markerMax, GetFloatValue(defaultMax(), highest), highest});
        Engine::UI::Slider* slider = v.slider.get();
        if (!slider) return;
        for (auto& o : v.sliderContent)
            if (o) o->SetActive(v.useSlider);
        const bool favorite = cell && cell->isInFavoriteView;
        if (v.useSlider) {
            displaying = true;
            slider->SetMinValue(v.min);
            slider->SetMaxValue(v.max);
            slider->SetWholeNumbers(WholeNumbers());
            displaying = false;
            if (favorite) {
                if (auto* handle = slider->handleRect()) {
                    if (auto* img = handle->sceneObject()->template GetComponent<Engine::UI::Image>())
                        img->SetSprite(nullptr);
                    handle->SetLocalScale({0.15f, 0.75f, 1});
                }
            }
        }
        v.useShifter = marker && marker->Shifter;
        for (auto& o : v.shifterContent)
            if (o) o->SetActive(v.useShifter);
        if (v.useShifter) {
            v.shifterValue = marker->ShifterValue;
            const std::string step = FloatText(v.shifterValue);
            T parsed{};
            if (Tools::Extensions::StringExtensions::TryParse<T>(step, parsed)) {
                shifterTValue = parsed;
                shifterTNegativeValue = Negate(parsed);
            } else {
                ParseError(step);
                shifterTValue = T{};
                shifterTNegativeValue = T{};
            }
        }
        if (favorite && (v.useSlider || v.useShifter))
            if (auto* field = v.inputField.get())
                if (auto* label = field->textComponent()) label->SetResizeTextForBestFit(true);
    }

    void DisplayValue(const Platform::Value& o) override {
        T value{};
        if (!Unbox(o, value)) {
            WarnUnableToCast(o, Platform::Reflection::TypeOf<T>().FullName());
            return;
        }
        Show(value);
    }

    void OnSliderInputChanged(float val) override {
        if (displaying) return;
        OnInputChanged(FloatText(val));
    }

    void OnInputChanged(const std::string& str) override {
        if (displaying) return;
        std::string text = str;
        if (text.empty()) {
            text = "0";
            if (auto* field = vars->inputField.get()) field->SetTextWithoutNotify(text);
        }
        if (text == "-" || text.back() == '.') return;  // still typing
        T result{};
        if (!GetValue(text, result)) return;
        SetValue(result, false);
    }

    void IncreaseShifter() override { ChangeShifter(shifterTValue); }
    void DecreaseShifter() override { ChangeShifter(shifterTNegativeValue); }

    void SetReadOnly(bool readOnly) override {
        NumericsSerializationVars& v = *vars;
        if (auto* f = v.inputField.get()) ApplyReadOnlyLook(f, f->textComponent(), readOnly);
        if (auto* s = v.slider.get()) {
            s->SetInteractable(!readOnly);
            if (readOnly)
                if (auto* handle = s->handleRect())
                    if (auto* g = handle->sceneObject()->template GetComponent<Engine::UI::Image>())
                        g->SetColor(readOnlyTextcolor);
        }
        // The first image on the button's object or below it takes the text colour: with the
        // button's own image that is its background, which then shows the read-only grey.
        for (auto* b : {v.shifterPlusButton.get(), v.shifterMinusButton.get()})
            if (b)
                ApplyReadOnlyLook(
                    b, b->sceneObject()->template GetComponentInChildren<Engine::UI::Image>(true), readOnly);
    }

    void SetValue(T result, bool clamp) {
        if (clamp) result = ClampValue(result);
        ChangeValue(Platform::Value::From(result));
        Show(result);
    }

    float GetFloatValue(T val, float /*defaultValue*/) const {
        if constexpr (std::is_same_v<T, Platform::Decimal>)
            return ToFloat(DecimalMath::ToDouble(val));
        else if constexpr (std::is_same_v<T, double>)
            return ToFloat(val);
        else
            return static_cast<float>(val);
    }

    // Parses and clamps; false (with the error line) for text that is no T.
    bool GetValue(const std::string& str, T& result) {
        T parsed{};
        if (!Tools::Extensions::StringExtensions::TryParse<T>(str, parsed)) {
            ParseError(str);
            return false;
        }
        result = ClampValue(parsed);
        return true;
    }

    // A bound that is no T (a fractional bound on a whole-number type) throws when it applies.
    T ClampValue(T value) const {
        const NumericsSerializationVars& v = *vars;
        if (v.useMin && GetFloatValue(value, std::numeric_limits<float>::lowest()) < v.min)
            return Tools::Extensions::StringExtensions::Parse<T>(FloatText(v.min));
        if (v.useMax && GetFloatValue(value, std::numeric_limits<float>::max()) > v.max)
            return Tools::Extensions::StringExtensions::Parse<T>(FloatText(v.max));
        return value;
    }

protected:
    NumericsSerialization() = default;
    NumericsSerialization(const NumericsSerialization&) = default;

    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, Platform::Decimal>)
            return value.ToString();
        else
            return Platform::Format::Text(value);
    }

    // Step 4.3's parse result, when the sum's parse fails: nothing is written.
    void ParseError(const std::string& str) const {
        Engine::Debug::LogError("Couldn't parse '" + str + "' to " +
                                Platform::Reflection::TypeOf<T>().FullName());
    }

    // The step's negation in T's own arithmetic (for unsigned types the value that, added with
    // wrap-around, subtracts the step).
    static T Negate(T value) {
        if constexpr (std::is_same_v<T, Platform::Decimal>)
            return DecimalMath::Negate(value);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(
                static_cast<std::make_unsigned_t<T>>(0u - static_cast<std::make_unsigned_t<T>>(value)));
        else
            return -value;
    }

    // The field's text as a T, clamped; false when it does not parse.
    bool CurrentValue(T& current) {
        auto* field = vars->inputField.get();
        return GetValue(field ? field->text() : std::string(), current);
    }

private:
    static bool Unbox(const Platform::Value& o, T& out) {
        if (o.IsNull() || o.GetType() != &Platform::Reflection::TypeOf<T>()) return false;
        out = o.As<T>();
        return true;
    }
    void Show(const T& value) {
        NumericsSerializationVars& v = *vars;
        displaying = true;
        if (auto* field = v.inputField.get()) {
            const std::string text = TextOf(value);
            if (field->text() != text) field->SetTextWithoutNotify(text);
        }
        if (v.useSlider)
            if (auto* s = v.slider.get()) s->SetValueWithoutNotify(GetFloatValue(value, 0));
        displaying = false;
    }
};

// The whole-number editors: the step sum wraps at the type's width. `SwallowErrors` editors drop
// any error raised while applying a step (the member write included).
template <class T, bool SwallowErrors>
class WholeNumbersSerialization : public NumericsSerialization<T> {
public:
    T defaultMin() const override { return std::numeric_limits<T>::lowest(); }
    T defaultMax() const override { return std::numeric_limits<T>::max(); }
    void ChangeShifter(T step) override {
        auto apply = [&] {
            T current{};
            if (!this->CurrentValue(current)) return;
            using U = std::make_unsigned_t<T>;
            this->SetValue(static_cast<T>(static_cast<U>(static_cast<U>(current) + static_cast<U>(step))),
                           true);
        };
        if constexpr (SwallowErrors) {
            try {
                apply();
            } catch (...) {
            }
        } else {
            apply();
        }
    }

protected:
    WholeNumbersSerialization() = default;
    WholeNumbersSerialization(const WholeNumbersSerialization&) = default;
};

template <class T>
class FloatingSerialization : public NumericsSerialization<T> {
public:
    T defaultMin() const override { return std::numeric_limits<T>::lowest(); }
    T defaultMax() const override { return std::numeric_limits<T>::max(); }
    bool WholeNumbers() const override { return false; }
    void ChangeShifter(T step) override {
        T current{};
        if (!this->CurrentValue(current)) return;
        this->SetValue(current + step, true);
    }

protected:
    FloatingSerialization() = default;
    FloatingSerialization(const FloatingSerialization&) = default;
};

#define PELNOR_NUMERIC_EDITOR(Name, ...)    \
    class Name final : public __VA_ARGS__ { \
        ENGINE_CLONEABLE(Name)              \
    public:                                 \
        Name() = default;                   \
    }

PELNOR_NUMERIC_EDITOR(ByteSerialization, WholeNumbersSerialization<uint8_t, true>);
PELNOR_NUMERIC_EDITOR(SbyteSerialization, WholeNumbersSerialization<int8_t, true>);
PELNOR_NUMERIC_EDITOR(ShortSerialization, WholeNumbersSerialization<int16_t, true>);
PELNOR_NUMERIC_EDITOR(UshortSerialization, WholeNumbersSerialization<uint16_t, true>);
PELNOR_NUMERIC_EDITOR(IntSerialization, WholeNumbersSerialization<int32_t, false>);
PELNOR_NUMERIC_EDITOR(UintSerialization, WholeNumbersSerialization<uint32_t, false>);
PELNOR_NUMERIC_EDITOR(LongSerialization, WholeNumbersSerialization<int64_t, false>);
PELNOR_NUMERIC_EDITOR(UlongSerialization, WholeNumbersSerialization<uint64_t, false>);
PELNOR_NUMERIC_EDITOR(FloatSerialization, FloatingSerialization<float>);
PELNOR_NUMERIC_EDITOR(DoubleSerialization, FloatingSerialization<double>);
#undef PELNOR_NUMERIC_EDITOR

class DecimalSerialization final : public NumericsSerialization<Platform::Decimal> {
    ENGINE_CLONEABLE(DecimalSerialization)
public:
    DecimalSerialization() = default;
    Platform::Decimal defaultMin() const override { return Platform::Decimal::MinValue(); }
    Platform::Decimal defaultMax() const override { return Platform::Decimal::MaxValue(); }
    bool WholeNumbers() const override { return false; }
    void ChangeShifter(Platform::Decimal step) override;
};

// Forwards the widgets' events to the numeric editor it serves, and makes that editor use its
// option record.
class NumericsSerializationBridge : public Engine::Behaviour {
    ENGINE_CLONEABLE(NumericsSerializationBridge)
public:
    NumericsSerializationBridge() = default;
    Engine::Ref<BaseNumericsSerialization> numericsSerialization;
    std::shared_ptr<NumericsSerializationVars> vars;

    void Setup();
    void SetupNumerics(const ParentEditableExposeAttribute* attribute);
    void OnInputChanged(const std::string& str);
    void OnSliderInputChanged(float val);
    void IncreaseShifter();
    void DecreaseShifter();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace Pelnor::InGame::Editor
