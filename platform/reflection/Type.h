// A registered type: its names, kind, bases and interfaces, enum members, factory, attributes and
// members. Types are made by the registration blocks of Reflect.h before main and never change
// afterwards, so they may be read from any thread. Find them with TypeOf<T>() or Registry.
//
//   const Type& t = Platform::Reflection::TypeOf<Pelnor::Foo>();
//   t.FullName();                  // "Pelnor.Foo"
//   t.AssemblyQualifiedName();     // "Pelnor.Foo, Duel"
//   for (const FieldInfo* f : t.GetFields(BindingFlags::Instance | BindingFlags::NonPublic)) ...
//   auto foo = t.Create<Pelnor::Foo>();   // through the factory
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"
#include "platform/reflection/Attribute.h"

namespace Platform::Reflection {

class MemberInfo;
class FieldInfo;
class PropertyInfo;
class MethodInfo;
class Registry;
namespace Detail {
class TypeEditor;
}

enum class TypeFlags : uint32_t {
    None = 0,
    Class = 1,
    ValueType = 2,
    Interface = 4,
    Abstract = 8,
    Enum = 16,
    Component = 32,      // an engine scene component (inherited by subclasses)
    SettingsAsset = 64,  // an engine settings asset (inherited by subclasses)
};
constexpr TypeFlags operator|(TypeFlags a, TypeFlags b) {
    return static_cast<TypeFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(TypeFlags value, TypeFlags flag) {
    return (static_cast<uint32_t>(value) & static_cast<uint32_t>(flag)) != 0;
}

// Which members a listing takes, with the platform's values.
enum class BindingFlags : int32_t {
    Default = 0,  // nothing: say Instance or Static, and Public or NonPublic
    DeclaredOnly = 2,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
    FlattenHierarchy = 64,  // also inherited protected and public static members
};
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(BindingFlags value, BindingFlags flag) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}
// The platform's default for listings without flags: public instance and static members.
inline constexpr BindingFlags PublicMembers =
    BindingFlags::Instance | BindingFlags::Static | BindingFlags::Public;

struct EnumMember {
    std::string name;
    int64_t value = 0;
};

// Creating an instance of a type without a parameterless constructor.
class MissingMethodException : public Exception {
public:
    explicit MissingMethodException(
        const std::string& message = "No parameterless constructor defined for this object.")
        : Exception(message) {}
    const char* TypeName() const override { return "System.MissingMethodException"; }
};

// Makes a value of a type from the JSON text of one entry of a settings file. A module whose type
// is a document tree rather than a set of fields registers one (Reflect.h, `fromJSONText`), so the
// engine can hand it the entry without knowing the tree. Throws (FormatException,
// InvalidCastException, ...) with a short reason when the text does not fit the type.
using JSONTextReader = Value (*)(std::string_view text);

class Type {
public:
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;
    ~Type();

    // Names: `Name` is the short name ("Inner" for "Ns.Outer+Inner"), `FullName` has the namespace
    // (dotted, nested types joined with "+"), `AssemblyQualifiedName` adds ", <assembly>".
    // A list of T is "System.Collections.Generic.List`1[[<T's assembly-qualified name>]]", and its
    // ToString "System.Collections.Generic.List`1[<T's full name>]".
    const std::string& Name() const { return name; }
    const std::string& Namespace() const { return nameSpace; }
    std::string FullName() const;
    std::string AssemblyQualifiedName() const;
    const std::string& AssemblyName() const { return assembly; }
    std::string ToString() const;
    // Whether a registration block (or the registry, for lists) has named this type.
    bool IsRegistered() const { return registered; }
    const std::type_info* CppType() const { return cppType; }

    TypeCode Code() const { return code; }
    // The type's own kind flags plus Component and SettingsAsset inherited from its bases.
    TypeFlags Flags() const;
    bool IsClass() const { return HasFlag(flags, TypeFlags::Class); }
    bool IsValueType() const { return HasFlag(flags, TypeFlags::ValueType); }
    bool IsInterface() const { return HasFlag(flags, TypeFlags::Interface); }
    bool IsAbstract() const { return HasFlag(flags, TypeFlags::Abstract); }
    bool IsEnum() const { return code == TypeCode::Enum; }
    bool IsPrimitive() const;  // bool, the integers, float, double
    bool IsComponent() const { return HasFlag(Flags(), TypeFlags::Component); }
    bool IsSettingsAsset() const { return HasFlag(Flags(), TypeFlags::SettingsAsset); }
    bool IsList() const { return element != nullptr; }
    bool IsGenericType() const { return element != nullptr || genericDefinition; }
    bool IsGenericTypeDefinition() const { return genericDefinition; }
    const Type* GenericTypeDefinition() const;
    std::vector<const Type*> GenericTypeArguments() const;
    const Type* ElementType() const { return element; }  // of a list
    Holding ElementHolding() const { return elementHolding; }

    // The base class (null for a root class, an interface or a value type) and every interface,
    // the declared ones first, in declaration order, then those they and the base class bring.
    const Type* BaseType() const;
    std::vector<const Type*> GetInterfaces() const;
    // `other` is this type, derives from it or implements it.
    bool IsAssignableFrom(const Type& other) const;
    // This type derives from `other` through its base classes (not itself, not an interface).
    bool IsSubclassOf(const Type& other) const;

    const std::vector<EnumMember>& EnumMembers() const { return enumMembers; }
    std::optional<std::string> EnumName(int64_t value) const;
    std::optional<int64_t> EnumValue(std::string_view memberName) const;

    bool HasFactory() const { return create != nullptr; }
    // A new instance owned by the value; MissingMethodException without a factory.
    Value CreateInstance() const;
    // A new instance as T (a base of this type), or null without a factory or when this is no T.
    // T must have a virtual destructor when it is not this very type.
    template <class T>
    std::unique_ptr<T> Create() const;
    // The value of a fresh slot of this type: 0, false, "" or zero vectors for the built-ins, 0 for
    // an enum, an empty list; null for classes.
    Value DefaultValue() const;
    // `object` (an object of exactly this type) as `target`, or null when it is no `target`.
    void* CastPointer(void* object, const Type& target) const;
    // The reader its registration gave for JSON text, or null: settings files then fill the type
    // field by field.
    JSONTextReader FromJSONText() const { return fromJSONText; }

    // Attributes, in declaration order; with `inherit`, those of the base classes follow when
    // their attribute type is inherited (a single-use attribute type once, the nearest).
    std::vector<const Attribute*> GetCustomAttributes(bool inherit = true) const;
    std::vector<const Attribute*> GetCustomAttributes(const Type& attributeType, bool inherit = true) const;
    template <class A>
    const A* GetCustomAttribute(bool inherit = true) const;
    bool IsDefined(const Type& attributeType, bool inherit = true) const;
    // For attribute types: the usage they declare or inherit (inherited, single by default).
    bool AttributeInherited() const;
    bool AttributeAllowMultiple() const;

    // Members as declared, in declaration order.
    const std::vector<std::unique_ptr<MemberInfo>>& DeclaredMembers() const { return members; }
    // Listings: this type's own members in declaration order, then inherited non-private instance
    // members level by level (with FlattenHierarchy also inherited non-private static members).
    // An overriding property or method hides the base one of the same name and parameter count.
    std::vector<const FieldInfo*> GetFields(BindingFlags flags = PublicMembers) const;
    std::vector<const PropertyInfo*> GetProperties(BindingFlags flags = PublicMembers) const;
    std::vector<const MethodInfo*> GetMethods(BindingFlags flags = PublicMembers) const;
    std::vector<const MemberInfo*> GetMembers(BindingFlags flags = PublicMembers) const;
    const FieldInfo* GetField(std::string_view memberName, BindingFlags flags = PublicMembers) const;
    const PropertyInfo* GetProperty(std::string_view memberName, BindingFlags flags = PublicMembers) const;
    const MethodInfo* GetMethod(std::string_view memberName, BindingFlags flags = PublicMembers) const;

private:
    friend class Registry;
    friend class Detail::TypeEditor;
    Type() = default;

    struct Base {
        Type* type;
        void* (*upcast)(void*);
    };
    struct AttributeEntry {
        std::shared_ptr<const Attribute> object;
        const Type* type;
    };
    template <class Info>
    std::vector<const Info*> Collect(BindingFlags flags) const;
    void CollectAttributes(const Type* filter, bool inherit, std::vector<const Attribute*>& out) const;
    bool DerivesFrom(const Type& other, bool classesOnly) const;

    const std::type_info* cppType = nullptr;
    std::string name, nameSpace, fullName, assembly;
    bool registered = false;
    TypeCode code = TypeCode::Object;
    TypeFlags flags = TypeFlags::None;
    std::vector<Base> bases;
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    JSONTextReader fromJSONText = nullptr;
    std::vector<AttributeEntry> attributes;
    std::optional<bool> usageInherited, usageAllowMultiple;
    std::vector<EnumMember> enumMembers;
    std::vector<std::unique_ptr<MemberInfo>> members;
    const Type* element = nullptr;  // lists
    Holding elementHolding = Holding::ByValue;
    bool genericDefinition = false;
};

template <class T>
std::unique_ptr<T> Type::Create() const {
    if (!create) return nullptr;
    void* raw = create();
    void* as = CastPointer(raw, TypeOf<T>());
    if (!as) {
        destroy(raw);
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(as));
}

template <class A>
const A* Type::GetCustomAttribute(bool inherit) const {
    for (const Attribute* a : GetCustomAttributes(inherit))
        if (auto* typed = dynamic_cast<const A*>(a)) return typed;
    return nullptr;
}

}  // namespace Platform::Reflection
