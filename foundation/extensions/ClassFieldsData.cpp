/*
 * Keeps a value in the member that matches its type and finds it again through the type name
 * stored as text. type() resolves that name on each call, SlotOf maps the result to a slot, and
 * both Store and GetValue switch on that slot, so the two have to agree case by case. Lists and
 * types without a slot of their own live in _otherTypes. The registration at the end exposes the
 * members by name to the reflection system.
 */
#include "foundation/extensions/ClassFieldsData.h"

#include "foundation/extensions/IntrospectionExtensions.h"
#include "foundation/logging/KernixLog.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Tools::Extensions {

using Platform::Value;
using Platform::Reflection::Type;
using Platform::Reflection::TypeOf;

namespace {

// The slot a stored type selects, tried in this order.
enum class Slot {
    Int,
    Float,
    Double,
    Long,
    UInt,
    String,
    Bool,
    List,
    EngineObject,
    Vector2,
    Vector3,
    Enum,
    Other
};

// Plain types match by identity of their Type object, while engine objects match by assignability,
// so derived classes share the _engineObject slot. A null type, from a name that no longer
// resolves, falls to Other and is read from _otherTypes.
Slot SlotOf(const Type* t) {
    if (!t) return Slot::Other;
    if (t == &TypeOf<int32_t>()) return Slot::Int;
    if (t == &TypeOf<float>()) return Slot::Float;
    if (t == &TypeOf<double>()) return Slot::Double;
    if (t == &TypeOf<int64_t>()) return Slot::Long;
    if (t == &TypeOf<uint32_t>()) return Slot::UInt;
    if (t == &TypeOf<std::string>()) return Slot::String;
    if (t == &TypeOf<bool>()) return Slot::Bool;
    if (ClassFieldsData::IsList(t)) return Slot::List;
    if (TypeOf<Engine::Object>().IsAssignableFrom(*t)) return Slot::EngineObject;
    if (t == &TypeOf<Platform::Vector2>()) return Slot::Vector2;
    if (t == &TypeOf<Platform::Vector3>()) return Slot::Vector3;
    if (t->IsEnum()) return Slot::Enum;
    return Slot::Other;
}

// The type part of an assembly-qualified name ("Ns.Thing, Duel" gives "Ns.Thing").
std::string TypePart(const std::string& qualified) {
    // Commas inside brackets belong to generic arguments, so only one at depth 0 ends the type:
    // "Ns.Box[[Ns.Thing, Duel]], Core" gives "Ns.Box[[Ns.Thing, Duel]]".
    int depth = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == '[') ++depth;
        if (qualified[i] == ']') --depth;
        if (qualified[i] == ',' && depth == 0) return qualified.substr(0, i);
    }
    return qualified;
}

}  // namespace

ClassFieldsData::ClassFieldsData(std::string name, const Value& value, const Type& type)
    : name(std::move(name)) {
    // Has to come before Store, which reads _type to choose the slot.
    SetType(type);
    Store(value);
}

const Type* ClassFieldsData::type() const {
    return IntrospectionExtensions::GetTypeFromString(_type);
}

bool ClassFieldsData::IsList(const Type* type) {
    return IntrospectionExtensions::IsList(type);
}

Value ClassFieldsData::GetValue() const {
    const Type* t = type();
    switch (SlotOf(t)) {
        case Slot::Int:
            return Value::From(_int);
        case Slot::Float:
            return Value::From(_float);
        case Slot::Double:
            return Value::From(_double);
        case Slot::Long:
            return Value::From(_long);
        case Slot::UInt:
            return Value::From(_uint);
        case Slot::String:
            return Value::From(_string);
        case Slot::Bool:
            return Value::From(_bool);
        case Slot::EngineObject:
            return Value::From(_engineObject);
        case Slot::Vector2:
            return Value::From(_vector2);
        case Slot::Vector3:
            return Value::From(_vector3);
        case Slot::Enum:
            return _enum;
        case Slot::List:
        case Slot::Other:
            break;
    }
    return _otherTypes;
}

void ClassFieldsData::Store(const Value& val) {
    // Written first, for every type: if a cast below throws, _otherTypes already holds the new
    // value while the typed slot, which GetValue reads, keeps the old one.
    _otherTypes = val;
    switch (SlotOf(type())) {
        case Slot::Int:
            _int = val.As<int32_t>();
            break;
        case Slot::Float:
            _float = val.As<float>();
            break;
        case Slot::Double:
            _double = val.As<double>();
            break;
        case Slot::Long:
            _long = val.As<int64_t>();
            break;
        case Slot::UInt:
            _uint = val.As<uint32_t>();
            break;
        case Slot::String:
            _string = val.As<std::string>();
            break;
        case Slot::Bool:
            _bool = val.As<bool>();
            break;
        case Slot::EngineObject:
            _engineObject = val.As<Engine::Object*>();
            break;
        case Slot::Vector2:
            _vector2 = val.As<Platform::Vector2>();
            break;
        case Slot::Vector3:
            _vector3 = val.As<Platform::Vector3>();
            break;
        case Slot::Enum:
            // An enum stays wrapped in a Value, because its C++ type is not known here.
            _enum = val;
            break;
        // The copy made at the top is the storage for these.
        case Slot::List:
        case Slot::Other:
            break;
    }
}

bool ClassFieldsData::Related(const Type& other) const {
    const Type* t = type();
    // Every type derives from System.Object.
    if (&other == &TypeOf<Value>()) return true;
    // Accepts both directions, so a cell of a base type can be asked for as a derived one and the
    // other way round; whether the value itself converts is left to As in the typed GetValue.
    return t && (t == &other || t->IsSubclassOf(other) || other.IsSubclassOf(*t));
}

std::string ClassFieldsData::TypeText() const {
    const Type* t = type();
    return t ? t->ToString() : TypePart(_type);
}

void ClassFieldsData::LogMismatch(const Type& wanted) const {
    using Services::UI::ZenthicConsole::KernixLog;
    const std::string stored = TypeText();
    KernixLog::LogError(KernixLog::LogSource::Shop,
                        "Data is of type \"" + stored + "\" and the requested type is \"" +
                            wanted.ToString() + "\"... returning default(" + stored + ")");
}

std::string ClassFieldsData::ToString() const {
    // A type that no longer resolves is named from the stored text rather than looked at.
    const Type* t = type();
    std::string full = t ? t->FullName() : TypePart(_type);
    // Keeps what follows the last dot: "System.Int32" gives "Int32". A name without a dot is used
    // whole.
    size_t dot = full.rfind('.');
    std::string shortName = dot == std::string::npos ? full : full.substr(dot + 1);
    Value v = GetValue();
    return shortName + " " + name + " = " + (v.IsNull() ? std::string("null") : v.ToString());
}

}  // namespace Pelnor::Tools::Extensions

// Every slot is registered, since _type decides only at run time which one counts. A new slot
// needs a member, a test in SlotOf, a case in both Store and GetValue, and a line here.
REFLECT_TYPE(Pelnor::Tools::Extensions::ClassFieldsData, "Pelnor.Tools.Extensions.ClassFieldsData") {
    field("name", &Self::name);
    field("_int", &Self::_int);
    field("_float", &Self::_float);
    field("_double", &Self::_double);
    field("_long", &Self::_long);
    field("_uint", &Self::_uint);
    field("_string", &Self::_string);
    field("_bool", &Self::_bool);
    field("_engineObject", &Self::_engineObject);
    field("_vector2", &Self::_vector2);
    field("_vector3", &Self::_vector3);
    field("_enum", &Self::_enum);
    field("_otherTypes", &Self::_otherTypes);
    field("_type", &Self::_type);
}
