// A named value cell: one value of any supported type kept in the typed slot of its type, with
// the assembly-qualified name of that type, so the cell can be stored in scene or settings data
// (every field is registered). The in-game editor keeps one per member. Main thread.
//
//   ClassFieldsData cell("count", Platform::Value::From(int32_t{5}), TypeOf<int32_t>());
//   cell.GetValue<int32_t>();   // 5
//   cell.ToString();            // "Int32 count = 5"
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"
#include "platform/reflection/Type.h"

namespace Pelnor::Tools::Extensions {

class ClassFieldsData {
public:
    ClassFieldsData() = default;
    // Stores the name and the type's name, then the value through SetValue.
    ClassFieldsData(std::string name, const Platform::Value& value, const Platform::Reflection::Type& type);

    // The stored type, or null when `_type` no longer names a registered type.
    const Platform::Reflection::Type* type() const;
    void SetType(const Platform::Reflection::Type& value) { _type = value.AssemblyQualifiedName(); }
    // Property `value`: reads GetValue(); its setter is SetValue.
    Platform::Value value() const { return GetValue(); }

    // The value of the slot the stored type selects (see the slot table in the .cpp).
    Platform::Value GetValue() const;
    // The value as T when the stored type is T or one of the two derives from the other;
    // otherwise T's default, with an error logged.
    template <class T>
    T GetValue() const {
        const auto& wanted = Platform::Reflection::TraitsOf<T>::GetType();
        if (!Related(wanted)) {
            LogMismatch(wanted);
            return T{};
        }
        Platform::Value v = GetValue();
        return v.IsNull() ? T{} : v.As<T>();
    }
    // Stores `val` in `_otherTypes`, then in the slot of the stored type; a value that does not
    // fit that slot is an InvalidCastException.
    template <class T>
    void SetValue(const T& val) {
        Store(Platform::Value::From(val));
    }

    static bool IsList(const Platform::Reflection::Type* type);

    // "<last part of the type's full name> <name> = <value>", the value "null" when there is none.
    std::string ToString() const;

    std::string name;
    int32_t _int = 0;
    float _float = 0;
    double _double = 0;
    int64_t _long = 0;
    uint32_t _uint = 0;
    std::string _string;
    bool _bool = false;
    Engine::Ref<Engine::Object> _engineObject;
    Platform::Vector2 _vector2;
    Platform::Vector3 _vector3;
    Platform::Value _enum;
    Platform::Value _otherTypes;
    std::string _type;

private:
    void Store(const Platform::Value& val);
    bool Related(const Platform::Reflection::Type& other) const;
    void LogMismatch(const Platform::Reflection::Type& wanted) const;
    // The stored type's text name; `_type` itself when it no longer resolves.
    std::string TypeText() const;
};

}  // namespace Pelnor::Tools::Extensions
