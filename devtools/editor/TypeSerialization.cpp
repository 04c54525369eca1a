#include "devtools/editor/TypeSerialization.h"

#include "devtools/editor/InGameEditorCell.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "foundation/extensions/StringExtensions.h"
#include "platform/core/Format.h"
#include "platform/reflection/Type.h"

namespace Pelnor::InGame::Editor {

namespace {

// Sets a field's text from code, only when it differs: a display is never an edit.
void ShowText(Engine::UI::InputField* field, const std::string& text) {
    if (field && field->text() != text) field->SetTextWithoutNotify(text);
}

float AxisOf(const Platform::Value& v, int axis) {
    if (const auto* v2 = std::get_if<Engine::Vector2>(&v.Data())) return axis == 0 ? v2->x : v2->y;
    if (const auto* v3 = std::get_if<Engine::Vector3>(&v.Data()))
        return axis == 0 ? v3->x : axis == 1 ? v3->y : v3->z;
    return 0;
}

}  // namespace

void WarnUnableToCast(const Platform::Value& o, const std::string& target) {
    Engine::Debug::LogWarning("Unable to cast `" + o.ToString() + "` to " + target);
}

void StringTypeSerializationDictionary::Set(const std::string& key, TypeSerialization* value) {
    for (auto& [k, v] : entries)
        if (k == key) {
            v = value;
            return;
        }
    entries.emplace_back(key, value);
}

TypeSerialization* StringTypeSerializationDictionary::Find(const std::string& key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return v.get();
    return nullptr;
}

// --- base ---

void TypeSerialization::ChangeValue(const Platform::Value& o) {
    if (auto* row = cell.get()) row->SetValue(o);
}

void TypeSerialization::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(cell);
}

void TypeSerialization::EnableStep() {
    InGameEditorCell* row = cell.get();
    if (!row) {
        // Made under an active row, the editor wakes before the row factory gives it its row.
        StartRoutine(RetryEnable());
        return;
    }
    const ParentExposeAttribute* marker =
        row->representation ? row->representation->exposeAttribute : nullptr;
    if (!marker) return;
    if (marker->AutoUpdateFrames > 0) StartRoutine(AutoUpdateFrames(marker->AutoUpdateFrames));
    if (marker->AutoUpdateRealTime > 0) StartRoutine(AutoUpdateRealTime(marker->AutoUpdateRealTime));
}

Engine::Routine TypeSerialization::RetryEnable() {
    co_yield nullptr;
    EnableStep();
}

Engine::Routine TypeSerialization::AutoUpdateFrames(int32_t frames) {
    if (!sceneObject()->activeInHierarchy()) co_return;
    for (;;) {
        for (int32_t i = 0; i < frames; ++i) co_yield nullptr;
        if (auto* row = cell.get()) row->UpdateVisualValue();
        if (!sceneObject()->activeInHierarchy()) co_return;
    }
}

Engine::Routine TypeSerialization::AutoUpdateRealTime(float delay) {
    if (!sceneObject()->activeInHierarchy()) co_return;
    const Engine::WaitForSecondsRealtime wait{delay};
    for (;;) {
        co_yield wait;
        if (auto* row = cell.get()) row->UpdateVisualValue();
        if (!sceneObject()->activeInHierarchy()) co_return;
    }
}

void TypeSerialization::ApplyReadOnlyLook(Engine::UI::Selectable* widget, Engine::UI::Graphic* foreground,
                                          bool readOnly) const {
    if (!widget) return;
    widget->SetInteractable(!readOnly);
    if (!readOnly) return;
    if (auto* background = widget->targetGraphic()) background->SetColor(readOnlyBgColor);
    if (foreground) foreground->SetColor(readOnlyTextcolor);
}

// --- bool ---

void BoolSerialization::BindWidgets() {
    if (auto* t = toggle.get())
        t->onValueChanged.Subscribe(this, [this](bool b) { Guarded([&] { OnInputChanged(b); }); });
}

void BoolSerialization::DisplayValue(const Platform::Value& o) {
    if (o.Code() != Platform::Reflection::TypeCode::Boolean) {
        WarnUnableToCast(o, "bool");
        return;
    }
    if (auto* t = toggle.get()) t->SetIsOnWithoutNotify(o.As<bool>());
}

void BoolSerialization::OnInputChanged(bool b) {
    ChangeValue(Platform::Value::From(b));
}

void BoolSerialization::SetReadOnly(bool readOnly) {
    if (auto* t = toggle.get()) ApplyReadOnlyLook(t, t->graphic(), readOnly);
}

void BoolSerialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    map.Remap(toggle);
}

// --- enum ---

void EnumSerialization::BindWidgets() {
    if (auto* d = dropdown.get())
        d->onValueChanged.Subscribe(this, [this](int32_t v) { Guarded([&] { OnInputChanged(v); }); });
}

void EnumSerialization::DisplayValue(const Platform::Value& o) {
    if (!type && o.GetType()) {
        type = o.GetType();
        names.clear();
        for (const auto& member : type->EnumMembers()) names.push_back(member.name);
        if (auto* d = dropdown.get()) {
            std::vector<Engine::UI::Dropdown::OptionData> options;
            for (const auto& n : names) options.push_back({n, nullptr});
            // The options are set without choosing one: only the display below selects.
            const int32_t shown = d->value();
            d->SetOptions(std::move(options));
            d->SetValueWithoutNotify(shown);
        }
    }
    if (!o.GetType() || !o.GetType()->IsEnum()) {
        WarnUnableToCast(o, "Enum");
        return;
    }
    const int64_t* raw = std::get_if<int64_t>(&o.Data());
    std::optional<std::string> name = raw ? o.GetType()->EnumName(*raw) : std::nullopt;
    int32_t index = -1;
    for (size_t i = 0; name && i < names.size(); ++i)
        if (names[i] == *name) index = static_cast<int32_t>(i);
    // A value without a name shows no option, so that choosing any option writes it.
    if (auto* d = dropdown.get()) {
        if (index < 0)
            d->ShowNoOptionWithoutNotify();
        else
            d->SetValueWithoutNotify(index);
    }
}

void EnumSerialization::OnInputChanged(int32_t value) {
    if (!type || value < 0 || static_cast<size_t>(value) >= names.size()) return;
    for (const auto& member : type->EnumMembers())
        if (Platform::Format::EqualsIgnoreCaseAscii(member.name, names[static_cast<size_t>(value)])) {
            ChangeValue(Platform::Value(type, member.value));
            return;
        }
}

void EnumSerialization::SetReadOnly(bool readOnly) {
    if (auto* d = dropdown.get()) ApplyReadOnlyLook(d, d->captionText(), readOnly);
}

void EnumSerialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    map.Remap(dropdown);
}

// --- text ---

void StringSerialization::BindWidgets() {
    if (auto* f = inputField.get())
        f->onValueChanged.Subscribe(this,
                                    [this](const std::string& s) { Guarded([&] { OnInputChanged(s); }); });
}

void StringSerialization::DisplayValue(const Platform::Value& o) {
    ShowText(inputField.get(), o.ToString());
}

void StringSerialization::OnInputChanged(const std::string& str) {
    ChangeValue(Platform::Value::From(str));
}

void StringSerialization::SetReadOnly(bool readOnly) {
    if (auto* f = inputField.get()) ApplyReadOnlyLook(f, f->textComponent(), readOnly);
}

void StringSerialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    map.Remap(inputField);
}

void UnknownSerialization::SetReadOnly(bool /*readOnly*/) {
    if (auto* f = inputField.get()) f->SetInteractable(false);
}

// --- vectors ---

namespace {
template <size_t N>
void BindAxes(TypeSerialization* self, const std::array<Engine::UI::InputField*, N>& fields,
              const std::function<void(int, const std::string&)>& changed) {
    for (size_t i = 0; i < N; ++i)
        if (auto* f = fields[i])
            f->onValueChanged.Subscribe(
                self, [changed, i](const std::string& s) { changed(static_cast<int>(i), s); });
}

// The member's current vector with one axis replaced by the parsed text; nothing for text that is
// no number.
std::optional<Platform::Value> WithAxis(const Platform::Value& current, int axis, const std::string& str,
                                        bool three) {
    float parsed = 0;
    if (!Tools::Extensions::StringExtensions::TryParse<float>(str, parsed)) return std::nullopt;
    if (three) {
        auto v =
            std::get_if<Engine::Vector3>(&current.Data()) ? current.As<Engine::Vector3>() : Engine::Vector3{};
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = parsed;
        return Platform::Value::From(v);
    }
    auto v =
        std::get_if<Engine::Vector2>(&current.Data()) ? current.As<Engine::Vector2>() : Engine::Vector2{};
    (axis == 0 ? v.x : v.y) = parsed;
    return Platform::Value::From(v);
}
}  // namespace

void Vector2Serialization::BindWidgets() {
    BindAxes<2>(this, {inputFieldX.get(), inputFieldY.get()},
                [this](int axis, const std::string& s) { Guarded([&] { OnAxisChanged(axis, s); }); });
}

void Vector2Serialization::DisplayValue(const Platform::Value& o) {
    if (o.Code() != Platform::Reflection::TypeCode::Vector2) {
        WarnUnableToCast(o, "Vector2");
        return;
    }
    ShowText(inputFieldX.get(), Platform::Format::Single(AxisOf(o, 0)));
    ShowText(inputFieldY.get(), Platform::Format::Single(AxisOf(o, 1)));
}

void Vector2Serialization::OnAxisChanged(int axis, const std::string& str) {
    if (!cell) return;
    if (auto v = WithAxis(cell->Value(), axis, str, false)) ChangeValue(*v);
}

void Vector2Serialization::SetReadOnly(bool readOnly) {
    for (auto* f : {inputFieldX.get(), inputFieldY.get()})
        if (f) ApplyReadOnlyLook(f, f->textComponent(), readOnly);
}

void Vector2Serialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    map.Remap(inputFieldX);
    map.Remap(inputFieldY);
}

void Vector3Serialization::BindWidgets() {
    BindAxes<3>(this, {inputFieldX.get(), inputFieldY.get(), inputFieldZ.get()},
                [this](int axis, const std::string& s) { Guarded([&] { OnAxisChanged(axis, s); }); });
}

void Vector3Serialization::DisplayValue(const Platform::Value& o) {
    if (o.Code() != Platform::Reflection::TypeCode::Vector3) {
        WarnUnableToCast(o, "Vector3");
        return;
    }
    ShowText(inputFieldX.get(), Platform::Format::Single(AxisOf(o, 0)));
    ShowText(inputFieldY.get(), Platform::Format::Single(AxisOf(o, 1)));
    ShowText(inputFieldZ.get(), Platform::Format::Single(AxisOf(o, 2)));
}

void Vector3Serialization::OnAxisChanged(int axis, const std::string& str) {
    if (!cell) return;
    if (auto v = WithAxis(cell->Value(), axis, str, true)) ChangeValue(*v);
}

void Vector3Serialization::SetReadOnly(bool readOnly) {
    for (auto* f : {inputFieldX.get(), inputFieldY.get(), inputFieldZ.get()})
        if (f) ApplyReadOnlyLook(f, f->textComponent(), readOnly);
}

void Vector3Serialization::RemapReferences(const Engine::CloneMap& map) {
    TypeSerialization::RemapReferences(map);
    map.Remap(inputFieldX);
    map.Remap(inputFieldY);
    map.Remap(inputFieldZ);
}

}  // namespace Pelnor::InGame::Editor
