// A tagged value, as the platform boxes one: null, a built-in value (bool, the integers, float,
// double, text, vectors, colour), an enum member, a list, or an object, each tagged with its
// registered type. The reflection registry reads, writes and invokes members through it.
// A Value is a plain value: safe to copy between threads, but an object it points at is not.
//
//   Platform::Value v = Platform::Value::From(int32_t{5});
//   v.GetType()->FullName();          // "System.Int32"
//   int64_t n = v.As<int64_t>();      // widening is allowed, narrowing is an InvalidCastException
//   float f = v.Convert<float>();     // the general conversion (text is parsed, ranges checked)
//   Platform::Value ref = Platform::Value::Ref(fighter);   // a reference to an object
//
// Objects come in three holdings: a reference (`Foo*`, not owned), shared (`std::shared_ptr<Foo>`)
// and boxed (a copy of a `Foo` held by the value). Reading `Foo*` from a boxed value points into
// the box, so it lives as long as some copy of the value does.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Value;

namespace Reflection {

class Type;

// What a registered type is at its root; the tagged value stores every kind in one slot.
enum class TypeCode : uint8_t {
    Object,  // a class or struct, held as an object
    Boolean,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Enum,
    List,
    Void,
    Any,  // System.Object: a member typed as Value takes anything
};

// How a C++ slot (a field, a list element) holds an object of a class type.
enum class Holding : uint8_t {
    ByValue,    // the object itself (a struct field, a vector<Foo>)
    Reference,  // a pointer not owned by the slot (Foo*, an engine Ref<Foo>)
    Shared,     // std::shared_ptr<Foo>
};

namespace Detail {
// Used by the templates of ValueTraits.h; defined by the registry.
Type& ShellOf(const std::type_info& info);
const Type* RegisteredOf(const std::type_info& info);
Type& ListTypeOf(const std::type_info& info, const Type& element, Holding holding);
}  // namespace Detail

}  // namespace Reflection

class Value {
public:
    struct Object {
        void* pointer = nullptr;      // the object, as its tagged type (not a base sub-object)
        std::shared_ptr<void> owner;  // keeps a shared or boxed object alive; empty for references
        bool operator==(const Object& o) const { return pointer == o.pointer; }
    };
    using List = std::vector<Value>;
    using Storage = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Vector2,
                                 Vector3, Vector4, Color, Object, List>;

    Value() = default;
    // Low level: a value of `type` with its data in the slot of the type's code (signed integers
    // and enums in int64_t, unsigned in uint64_t, Single and Double in double).
    Value(const Reflection::Type* type, Storage data) : type(type), data(std::move(data)) {}

    // A value from a C++ value; the type must be supported by ValueTraits (ValueTraits.h).
    template <class T>
    static Value From(const T& value);
    static Value From(const char* text);
    // A reference to an object (the object's registered dynamic type when it is polymorphic).
    template <class T>
    static Value Ref(T& object);

    // The value as T: the same type, a base class of it, or a lossless widening (Int32 to Int64,
    // an enum to its integer); otherwise InvalidCastException.
    template <class T>
    T As() const;
    // Whether As<T>() would succeed.
    template <class T>
    bool Is() const;
    // The general conversion: numbers between each other (rounding half to even, OverflowException
    // out of range), text parsed in the current culture (FormatException), anything to text.
    template <class T>
    T Convert() const;
    Value Convert(const Reflection::Type& target) const;

    bool IsNull() const { return type == nullptr; }
    const Reflection::Type* GetType() const { return type; }
    Reflection::TypeCode Code() const;
    const Storage& Data() const { return data; }

    bool IsObject() const { return std::holds_alternative<Object>(data); }
    // The object as its tagged type, or null when this is not an object.
    void* ObjectPointer() const;
    // The object as `target` (a base class or interface of its type), or null.
    void* CastObject(const Reflection::Type& target) const;
    const List& Items() const;  // the items of a list (empty for anything else)

    // The platform's text form: "True", "5", "0.1", the text itself, "(1.00, 2.00)", an enum's
    // member name, a list's or object's type name; "" for null.
    std::string ToString() const;

    bool operator==(const Value& other) const { return type == other.type && data == other.data; }

    // Unboxing of numbers for ValueTraits: the value widened to `target`, else InvalidCastException.
    int64_t UnboxSigned(Reflection::TypeCode target) const;
    uint64_t UnboxUnsigned(Reflection::TypeCode target) const;
    double UnboxFloating(Reflection::TypeCode target) const;
    bool UnboxBool() const;
    const std::string& UnboxString() const;
    [[noreturn]] void ThrowCast(const Reflection::Type& target) const;

private:
    const Reflection::Type* type = nullptr;
    Storage data;
};

}  // namespace Platform

#include "platform/reflection/ValueTraits.h"
