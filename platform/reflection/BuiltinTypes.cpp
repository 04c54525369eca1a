// The platform's built-in types under the names the platform prints.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Value.h"
#include "platform/reflection/Reflect.h"

namespace Platform::Reflection {
namespace {

// Fills in the one Type object that belongs to T's typeid. Begin sets the name, flags and code,
// the assembly follows, and Finish closes the registration.
template <class T>
void Builtin(const char* fullName, TypeCode code, TypeFlags flags,
             const char* assembly = Registry::CoreAssembly) {
    Type& type = Detail::ShellOf(typeid(T));
    Detail::TypeEditor::Begin(type, typeid(T), fullName, flags, code);
    Detail::TypeEditor::SetAssembly(type, assembly);
    Detail::TypeEditor::Finish(type);
}

// The initializer does the registering while the program's static objects are set up. The order
// between source files is not fixed, so another file's static initializer cannot count on these
// types being registered.
[[maybe_unused]] const bool registered = [] {
    constexpr TypeFlags value = TypeFlags::ValueType;
    // Value can hold any of the other types, so it takes the place of the root object type.
    Builtin<Value>("System.Object", TypeCode::Any, TypeFlags::Class);
    Builtin<bool>("System.Boolean", TypeCode::Boolean, value);
    Builtin<int8_t>("System.SByte", TypeCode::SByte, value);
    Builtin<uint8_t>("System.Byte", TypeCode::Byte, value);
    Builtin<int16_t>("System.Int16", TypeCode::Int16, value);
    Builtin<uint16_t>("System.UInt16", TypeCode::UInt16, value);
    Builtin<int32_t>("System.Int32", TypeCode::Int32, value);
    Builtin<uint32_t>("System.UInt32", TypeCode::UInt32, value);
    Builtin<int64_t>("System.Int64", TypeCode::Int64, value);
    Builtin<uint64_t>("System.UInt64", TypeCode::UInt64, value);
    Builtin<float>("System.Single", TypeCode::Single, value);
    Builtin<double>("System.Double", TypeCode::Double, value);
    Builtin<std::string>("System.String", TypeCode::String, TypeFlags::Class);
    // A method refers to its return type by reference, so even one that returns nothing needs a
    // Type.
    Builtin<void>("System.Void", TypeCode::Void, value);
    // Only the flag makes it abstract; the C++ class has no pure virtual function.
    Builtin<Attribute>("System.Attribute", TypeCode::Object, TypeFlags::Class | TypeFlags::Abstract);
    // The engine's vector and colour value types.
    Builtin<Vector2>("Engine.Vector2", TypeCode::Vector2, value, "Engine");
    Builtin<Vector3>("Engine.Vector3", TypeCode::Vector3, value, "Engine");
    Builtin<Vector4>("Engine.Vector4", TypeCode::Vector4, value, "Engine");
    Builtin<Color>("Engine.Color", TypeCode::Color, value, "Engine");
    return true;
}();

}  // namespace
}  // namespace Platform::Reflection
