// The value editors of the in-game editor's rows: a small widget group that shows a member's
// current value, turns input into a new value and writes it into the live object through its row,
// can refresh itself on a timer and can be shown read-only. This header holds the common base and
// the editors for booleans, enumerations, text, 2D and 3D vectors and the fallback for every
// other type; the numeric family is NumericsSerialization.h.
//
// Showing a value never writes it back: every display sets its widgets without notifying, so only
// a user's input reaches the member. The widgets' change events are bound when the editor wakes,
// on the copy made from the template.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "platform/core/Value.h"

namespace Pelnor::InGame::Editor {

class InGameEditorCell;

class ITypeSerialization {
public:
    virtual ~ITypeSerialization() = default;
    virtual void DisplayValue(const Platform::Value& o) = 0;
    virtual void ChangeValue(const Platform::Value& o) = 0;
};

class TypeSerialization : public Engine::Behaviour, public ITypeSerialization {
public:
    Engine::Color readOnlyBgColor{63.0f / 255, 61.0f / 255, 63.0f / 255, 1};
    Engine::Color readOnlyTextcolor{106.0f / 255, 106.0f / 255, 106.0f / 255, 1};
    Engine::Ref<InGameEditorCell> cell;

    // Called once by the row factory after the editor is configured.
    virtual void Setup() {}
    void DisplayValue(const Platform::Value& o) override = 0;
    // Writes through the row (a field, or a property with a setter); nothing without a row.
    void ChangeValue(const Platform::Value& o) override;
    virtual void SetReadOnly(bool readOnly) = 0;

    Engine::Routine AutoUpdateFrames(int32_t frames);
    Engine::Routine AutoUpdateRealTime(float delay);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    TypeSerialization() = default;
    TypeSerialization(const TypeSerialization&) = default;
    void OnEnable() override { EnableStep(); }
    // Binds the widgets' change events to the input handlers; run once, on the live copy.
    virtual void BindWidgets() {}
    void Awake() override { BindWidgets(); }
    // The read-only look of a selectable: not interactable, and when read-only its background
    // and its text or mark in the read-only colours.
    void ApplyReadOnlyLook(Engine::UI::Selectable* widget, Engine::UI::Graphic* foreground,
                           bool readOnly) const;
    // Runs a handler the way the engine runs a widget's event handler: an error is logged.
    template <class F>
    static void Guarded(F&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }

private:
    void EnableStep();
    Engine::Routine RetryEnable();
};

class BoolSerialization : public TypeSerialization {
    ENGINE_CLONEABLE(BoolSerialization)
public:
    BoolSerialization() = default;
    Engine::Ref<Engine::UI::Toggle> toggle;

    void DisplayValue(const Platform::Value& o) override;
    void OnInputChanged(bool b);
    void SetReadOnly(bool readOnly) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void BindWidgets() override;
};

class EnumSerialization : public TypeSerialization {
    ENGINE_CLONEABLE(EnumSerialization)
public:
    EnumSerialization() = default;
    Engine::Ref<Engine::UI::Dropdown> dropdown;
    const Platform::Reflection::Type* type = nullptr;  // fixed at the first display
    std::vector<std::string> names;

    void DisplayValue(const Platform::Value& o) override;
    void OnInputChanged(int32_t value);
    void SetReadOnly(bool readOnly) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void BindWidgets() override;
};

class StringSerialization : public TypeSerialization {
    ENGINE_CLONEABLE(StringSerialization)
public:
    StringSerialization() = default;
    Engine::Ref<Engine::UI::InputField> inputField;

    void DisplayValue(const Platform::Value& o) override;
    void OnInputChanged(const std::string& str);
    void SetReadOnly(bool readOnly) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    StringSerialization(const StringSerialization&) = default;
    void BindWidgets() override;
};

// The fallback for every type without a template: the value's text form, never editable.
class UnknownSerialization : public StringSerialization {
    ENGINE_CLONEABLE(UnknownSerialization)
public:
    UnknownSerialization() = default;
    void SetReadOnly(bool readOnly) override;

protected:
    void BindWidgets() override {}
};

class Vector2Serialization : public TypeSerialization {
    ENGINE_CLONEABLE(Vector2Serialization)
public:
    Vector2Serialization() = default;
    Engine::Ref<Engine::UI::InputField> inputFieldX, inputFieldY;

    void DisplayValue(const Platform::Value& o) override;
    void OnInputXChanged(const std::string& str) { OnAxisChanged(0, str); }
    void OnInputYChanged(const std::string& str) { OnAxisChanged(1, str); }
    void SetReadOnly(bool readOnly) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void BindWidgets() override;

private:
    void OnAxisChanged(int axis, const std::string& str);
};

class Vector3Serialization : public TypeSerialization {
    ENGINE_CLONEABLE(Vector3Serialization)
public:
    Vector3Serialization() = default;
    Engine::Ref<Engine::UI::InputField> inputFieldX, inputFieldY, inputFieldZ;

    void DisplayValue(const Platform::Value& o) override;
    void OnInputXChanged(const std::string& str) { OnAxisChanged(0, str); }
    void OnInputYChanged(const std::string& str) { OnAxisChanged(1, str); }
    void OnInputZChanged(const std::string& str) { OnAxisChanged(2, str); }
    void SetReadOnly(bool readOnly) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void BindWidgets() override;

private:
    void OnAxisChanged(int axis, const std::string& str);
};

// Full type name -> editor template, in insertion order.
class StringTypeSerializationDictionary {
public:
    void Set(const std::string& key, TypeSerialization* value);
    // The template for the key, or null.
    TypeSerialization* Find(const std::string& key) const;
    size_t size() const { return entries.size(); }

private:
    std::vector<std::pair<std::string, Engine::Ref<TypeSerialization>>> entries;
};

// "Unable to cast `<text form>` to <target>", the warning of a display given a value of another type.
void WarnUnableToCast(const Platform::Value& o, const std::string& target);

}  // namespace Pelnor::InGame::Editor
