/*
 * Backs the numeric row editors with their non-template parts: record copying, exact decimal sums
 * and the bridge between widgets and editor. A widget event enters the bridge, which passes it to
 * the editor; the editor parses, clamps and writes the value, then shows it again. Both sides work
 * on one shared option record, so Setup has to run before the bridge subscribes to the widgets
 * found in it.
 */
#include "devtools/editor/NumericsSerialization.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::InGame::Editor {

void NumericsSerializationVars::Remap(const Engine::CloneMap& map) {
    map.Remap(inputField);
    map.Remap(slider);
    for (auto& o : sliderContent) map.Remap(o);
    for (auto& o : shifterContent) map.Remap(o);
    map.Remap(shifterPlusButton);
    map.Remap(shifterMinusButton);
}

// The record is copied by value, so other.vars must not be null, and later changes to one editor's
// bounds leave the other's alone. The displaying flag isn't copied and starts false.
BaseNumericsSerialization::BaseNumericsSerialization(const BaseNumericsSerialization& other)
    : TypeSerialization(other), vars(std::make_shared<NumericsSerializationVars>(*other.vars)) {}

void BaseNumericsSerialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    vars->Remap(map);
}

// A double's own maximum becomes infinity here, which SetupNumerics then cuts back to the largest
// finite float.
float BaseNumericsSerialization::ToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// --- decimal arithmetic ---

namespace DecimalMath {
namespace {

// The value is mantissa / 10^scale with the sign apart: -1.50 is 150, scale 2, negative.
struct Parts {
    unsigned __int128 mantissa = 0;
    int scale = 0;
    bool negative = false;
};

// The parts from the invariant text form ("-123.456"), which carries the scale exactly.
Parts Split(const Platform::Decimal& d) {
    Parts p;
    const std::string text = d.ToString(Platform::Culture::Invariant());
    bool fraction = false;
    for (char c : text) {
        if (c == '-') {
            p.negative = true;
        } else if (c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            p.mantissa = p.mantissa * 10 + static_cast<unsigned>(c - '0');
            if (fraction) ++p.scale;
        }
    }
    return p;
}

// Checking before each multiplication keeps the product within 128 bits. On false the mantissa is
// left partly scaled and must not be used.
bool ScaleUp(unsigned __int128& mantissa, int by) {
    for (int i = 0; i < by; ++i) {
        if (mantissa > Platform::Decimal::kMaxMantissa) return false;
        mantissa *= 10;
    }
    return mantissa <= Platform::Decimal::kMaxMantissa;
}

}  // namespace

// Both operands are brought to the larger scale, then added as integers: 1.5 + 0.25 becomes 150 +
// 25 at scale 2, giving 1.75. Nothing is rounded; an operand that can't be widened throws.
Platform::Decimal Add(const Platform::Decimal& a, const Platform::Decimal& b) {
    Parts x = Split(a), y = Split(b);
    const int scale = std::max(x.scale, y.scale);
    if (!ScaleUp(x.mantissa, scale - x.scale) || !ScaleUp(y.mantissa, scale - y.scale))
        throw Platform::OverflowException("Value was either too large or too small for a Decimal.");
    Parts r;
    r.scale = scale;
    if (x.negative == y.negative) {
        r.mantissa = x.mantissa + y.mantissa;
        r.negative = x.negative;
    } else if (x.mantissa >= y.mantissa) {
        // Mantissas are unsigned, so the smaller is taken from the larger, whose sign wins: 1.5 +
        // -2.0 is 20 - 15 at scale 1, negative, so -0.5.
        r.mantissa = x.mantissa - y.mantissa;
        r.negative = x.negative;
    } else {
        r.mantissa = y.mantissa - x.mantissa;
        r.negative = y.negative;
    }
    if (r.mantissa > Platform::Decimal::kMaxMantissa)
        throw Platform::OverflowException("Value was either too large or too small for a Decimal.");
    // A zero result never carries a minus sign.
    return Platform::Decimal::FromParts(r.mantissa, r.scale, r.negative && r.mantissa != 0);
}

Platform::Decimal Negate(const Platform::Decimal& a) {
    Parts p = Split(a);
    return Platform::Decimal::FromParts(p.mantissa, p.scale, !p.negative && p.mantissa != 0);
}

double ToDouble(const Platform::Decimal& a) {
    return a.ToDouble();
}

}  // namespace DecimalMath

// The sum starts from the field's text, already clamped, and is clamped again when set. The minus
// button passes a negated step. If Add throws, SetValue isn't reached and the member keeps its
// value.
void DecimalSerialization::ChangeShifter(Platform::Decimal step) {
    Platform::Decimal current;
    if (!CurrentValue(current)) return;
    SetValue(DecimalMath::Add(current, step), true);
}

// --- bridge ---

void NumericsSerializationBridge::Awake() {
    Setup();
    if (!vars) return;
    // Overflowing sums, bounds that don't parse as the type and failing member writes can throw;
    // they are logged here instead of leaving the widget's event.
    auto guarded = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    };
    if (auto* f = vars->inputField.get())
        f->onValueChanged.Subscribe(
            this, [this, guarded](const std::string& s) { guarded([&] { OnInputChanged(s); }); });
    if (auto* s = vars->slider.get())
        s->onValueChanged.Subscribe(this,
                                    [this, guarded](float v) { guarded([&] { OnSliderInputChanged(v); }); });
    if (auto* b = vars->shifterPlusButton.get())
        b->onClick.Subscribe(this, [this, guarded] { guarded([&] { IncreaseShifter(); }); });
    if (auto* b = vars->shifterMinusButton.get())
        b->onClick.Subscribe(this, [this, guarded] { guarded([&] { DecreaseShifter(); }); });
}

void NumericsSerializationBridge::Setup() {
    if (!numericsSerialization) numericsSerialization = GetComponent<BaseNumericsSerialization>();
    BaseNumericsSerialization* editor = numericsSerialization.get();
    if (!editor) return;
    // One record for both: whichever holds it already keeps it, so nothing set on it is lost.
    if (!vars)
        vars = editor->vars;
    else if (editor->vars != vars)
        editor->vars = vars;
}

void NumericsSerializationBridge::SetupNumerics(const ParentEditableExposeAttribute* attribute) {
    if (auto* e = numericsSerialization.get()) e->SetupNumerics(attribute);
}
void NumericsSerializationBridge::OnInputChanged(const std::string& str) {
    if (auto* e = numericsSerialization.get()) e->OnInputChanged(str);
}
void NumericsSerializationBridge::OnSliderInputChanged(float val) {
    if (auto* e = numericsSerialization.get()) e->OnSliderInputChanged(val);
}
void NumericsSerializationBridge::IncreaseShifter() {
    if (auto* e = numericsSerialization.get()) e->IncreaseShifter();
}
void NumericsSerializationBridge::DecreaseShifter() {
    if (auto* e = numericsSerialization.get()) e->DecreaseShifter();
}

void NumericsSerializationBridge::RemapReferences(const Engine::CloneMap& map) {
    // The editor reference goes first: otherwise the copied bridge would adopt the source editor's
    // record. Without an editor, the record is duplicated before remapping, because the source
    // bridge may still hold it.
    map.Remap(numericsSerialization);
    // The copied editor made its own record; the copied bridge shares it.
    if (auto* e = numericsSerialization.get())
        vars = e->vars;
    else if (vars)
        vars = std::make_shared<NumericsSerializationVars>(*vars), vars->Remap(map);
}

}  // namespace Pelnor::InGame::Editor

REFLECT_TYPE(Platform::Decimal, "System.Decimal") {
    assembly("mscorlib");
}
