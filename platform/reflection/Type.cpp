/*
 * Answers questions about a type by walking the links registration left in it: `bases` upwards,
 * `element` for lists, `attributes` and `members` on each level. Class members and attributes
 * follow the single chain given by BaseType, while assignability, flags and pointer casts follow
 * `bases`, interfaces included. The typed listings go through one filter, Collect, and the by-name
 * lookups search those listings. The functions here change nothing in the type and hand out
 * borrowed pointers to members and attributes the type keeps alive.
 */
#include "platform/reflection/Type.h"

#include <algorithm>

#include "platform/reflection/Member.h"
#include "platform/reflection/Registry.h"

namespace Platform::Reflection {

// Defined here because `members` holds unique_ptr<MemberInfo> and Type.h only forward-declares
// MemberInfo; destroying them needs the full class from Member.h.
Type::~Type() = default;

std::string Type::FullName() const {
    // Nested lists recurse through the element's qualified name, so a list of System.Int32 gives
    // "System.Collections.Generic.List`1[[System.Int32, mscorlib]]".
    if (element) return "System.Collections.Generic.List`1[[" + element->AssemblyQualifiedName() + "]]";
    return fullName;
}

std::string Type::AssemblyQualifiedName() const {
    std::string full = FullName();
    // A type without a name yet stays empty instead of turning into a bare ", assembly".
    return full.empty() ? full : full + ", " + assembly;
}

std::string Type::ToString() const {
    if (element) return "System.Collections.Generic.List`1[" + element->ToString() + "]";
    return fullName;
}

TypeFlags Type::Flags() const {
    TypeFlags out = flags;
    // Only Component and SettingsAsset climb from bases, through as many levels as needed. A type
    // flagged Class whose base is Class | Abstract | Component reports Class | Component: Abstract
    // stays with the base.
    for (const Base& b : bases) {
        TypeFlags inherited = b.type->Flags();
        if (HasFlag(inherited, TypeFlags::Component)) out = out | TypeFlags::Component;
        if (HasFlag(inherited, TypeFlags::SettingsAsset)) out = out | TypeFlags::SettingsAsset;
    }
    return out;
}

bool Type::IsPrimitive() const {
    // Relies on the order of TypeCode: the primitive codes must lie together from Boolean to
    // Double, so an enumerator inserted between them becomes primitive too.
    return code >= TypeCode::Boolean && code <= TypeCode::Double;
}

const Type* Type::GenericTypeDefinition() const {
    // Every list type shares the one open definition; the definition itself answers with `this`,
    // and a non-generic type with null.
    if (element) return &Registry::ListDefinition();
    return genericDefinition ? this : nullptr;
}

std::vector<const Type*> Type::GenericTypeArguments() const {
    return element ? std::vector<const Type*>{element} : std::vector<const Type*>{};
}

const Type* Type::BaseType() const {
    // The first base that is no interface wins, so interfaces may be registered before the base
    // class.
    for (const Base& b : bases)
        if (!b.type->IsInterface()) return b.type;
    return nullptr;
}

std::vector<const Type*> Type::GetInterfaces() const {
    std::vector<const Type*> out;
    // A lambda cannot name itself, so it receives itself as `self` to recurse. All direct
    // interfaces are pushed before any is descended into: for C : I1, I2 with I1 : I0 the result
    // is I1, I2, I0. The find keeps an interface reached by several paths at its first position.
    auto walk = [&out](const Type& t, auto& self) -> void {
        for (const Base& b : t.bases)
            if (b.type->IsInterface() && std::find(out.begin(), out.end(), b.type) == out.end())
                out.push_back(b.type);
        for (const Base& b : t.bases)
            if (b.type->IsInterface()) self(*b.type, self);
        if (const Type* base = t.BaseType()) self(*base, self);
    };
    walk(*this, walk);
    return out;
}

bool Type::DerivesFrom(const Type& other, bool classesOnly) const {
    for (const Base& b : bases) {
        // Skipping interface links means an interface is never found in this mode, which is how
        // IsSubclassOf excludes them. The type itself is not tested; IsAssignableFrom adds that
        // case.
        if (classesOnly && b.type->IsInterface()) continue;
        if (b.type == &other || b.type->DerivesFrom(other, classesOnly)) return true;
    }
    return false;
}

bool Type::IsAssignableFrom(const Type& other) const {
    return &other == this || other.DerivesFrom(*this, false);
}

bool Type::IsSubclassOf(const Type& other) const {
    return DerivesFrom(other, true);
}

std::optional<std::string> Type::EnumName(int64_t value) const {
    // Exact match, first entry wins: of two names for one value the earlier is returned, and a
    // combination of flag values without its own entry gives nullopt.
    for (const EnumMember& m : enumMembers)
        if (m.value == value) return m.name;
    return std::nullopt;
}

std::optional<int64_t> Type::EnumValue(std::string_view memberName) const {
    for (const EnumMember& m : enumMembers)
        if (m.name == memberName) return m.value;
    return std::nullopt;
}

Value Type::CreateInstance() const {
    if (!create)
        throw MissingMethodException("No parameterless constructor defined for type '" + FullName() + "'.");
    void* raw = create();
    // The owner takes `raw` before the Value is built, so an exception from here on still runs
    // `destroy`. The pointer in the Value and the one the owner frees are the same address.
    std::shared_ptr<void> owner(raw, destroy);
    return Value(this, Value::Object{raw, std::move(owner)});
}

Value Type::DefaultValue() const {
    // The payload must match what ValueTraits stores for the same code: signed integers and enums
    // as int64_t, unsigned as uint64_t, both floating types as double. The type pointer alone
    // keeps the real width.
    switch (code) {
        case TypeCode::Boolean:
            return Value(this, false);
        case TypeCode::SByte:
        case TypeCode::Int16:
        case TypeCode::Int32:
        case TypeCode::Int64:
        case TypeCode::Enum:
            return Value(this, int64_t{0});
        case TypeCode::Byte:
        case TypeCode::UInt16:
        case TypeCode::UInt32:
        case TypeCode::UInt64:
            return Value(this, uint64_t{0});
        case TypeCode::Single:
        case TypeCode::Double:
            return Value(this, 0.0);
        case TypeCode::String:
            return Value(this, std::string());
        case TypeCode::Vector2:
            return Value(this, Vector2{});
        case TypeCode::Vector3:
            return Value(this, Vector3{});
        case TypeCode::Vector4:
            return Value(this, Vector4{});
        case TypeCode::Color:
            return Value(this, Color{0, 0, 0, 0});
        case TypeCode::List:
            return Value(this, Value::List{});
        default:
            return Value();
    }
}

void* Type::CastPointer(void* object, const Type& target) const {
    // A null input and a failed cast both return null, so callers that must tell them apart check
    // the object first.
    if (!object) return nullptr;
    if (this == &target) return object;
    // The address can change at each step, since a second base may sit 16 bytes into the object
    // and come back as object + 16. Each `upcast` therefore has to be applied before searching
    // that base further, and `object` must really be of this exact type.
    for (const Base& b : bases)
        if (void* cast = b.type->CastPointer(b.upcast(object), target)) return cast;
    return nullptr;
}

void Type::CollectAttributes(const Type* filter, bool inherit, std::vector<const Attribute*>& out) const {
    std::vector<const Type*> seen;
    for (const Type* level = this; level; level = inherit ? level->BaseType() : nullptr) {
        for (const AttributeEntry& a : level->attributes) {
            // The usage rules apply only above the starting level, so attributes declared on the
            // type itself are kept even when repeated. If both type and base carry single-use A,
            // only the type's A is listed.
            if (level != this) {
                if (!a.type->AttributeInherited()) continue;
                if (!a.type->AttributeAllowMultiple() &&
                    std::find(seen.begin(), seen.end(), a.type) != seen.end())
                    continue;
            }
            seen.push_back(a.type);
            // An attribute type derived from the filter also passes, not just an exact match.
            if (filter && !filter->IsAssignableFrom(*a.type)) continue;
            out.push_back(a.object.get());
        }
    }
}

std::vector<const Attribute*> Type::GetCustomAttributes(bool inherit) const {
    std::vector<const Attribute*> out;
    CollectAttributes(nullptr, inherit, out);
    return out;
}

std::vector<const Attribute*> Type::GetCustomAttributes(const Type& attributeType, bool inherit) const {
    std::vector<const Attribute*> out;
    CollectAttributes(&attributeType, inherit, out);
    return out;
}

bool Type::IsDefined(const Type& attributeType, bool inherit) const {
    return !GetCustomAttributes(attributeType, inherit).empty();
}

bool Type::AttributeInherited() const {
    for (const Type* t = this; t; t = t->BaseType())
        if (t->usageInherited) return *t->usageInherited;
    return true;
}

bool Type::AttributeAllowMultiple() const {
    for (const Type* t = this; t; t = t->BaseType())
        if (t->usageAllowMultiple) return *t->usageAllowMultiple;
    return false;
}

template <class Info>
std::vector<const Info*> Type::Collect(BindingFlags flags) const {
    const bool instance = HasFlag(flags, BindingFlags::Instance);
    const bool statics = HasFlag(flags, BindingFlags::Static);
    const bool publics = HasFlag(flags, BindingFlags::Public);
    const bool nonPublics = HasFlag(flags, BindingFlags::NonPublic);
    const bool declaredOnly = HasFlag(flags, BindingFlags::DeclaredOnly);
    const bool flatten = HasFlag(flags, BindingFlags::FlattenHierarchy);
    std::vector<const Info*> out;
    // Parameter count decides, not parameter types: a listed Run with one parameter hides an
    // inherited Run with one, but not one with two. Fields are exempt, so a base field of the same
    // name is listed as well.
    auto hidden = [&out](const MemberInfo& m) {
        if (m.Kind() == MemberKind::Field) return false;
        for (const Info* seen : out)
            if (seen->Kind() == m.Kind() && seen->Name() == m.Name() &&
                seen->ParameterCount() == m.ParameterCount())
                return true;
        return false;
    };
    for (const Type* level = this; level; level = level->BaseType()) {
        const bool inherited = level != this;
        if (inherited && declaredOnly) break;
        for (const auto& member : level->members) {
            const Info* info = dynamic_cast<const Info*>(member.get());
            if (!info) continue;
            // Statics from a base need both Static and FlattenHierarchy; instance members need
            // only Instance. With neither Instance nor Static set, the listing is empty.
            if (member->IsStatic() ? !statics || (inherited && !flatten) : !instance) continue;
            // Private members of a base stay out even with NonPublic, which for inherited members
            // admits just the other non-public ones.
            if (inherited && member->IsPrivate()) continue;
            if (member->IsPublic() ? !publics : !nonPublics) continue;
            if (inherited && hidden(*member)) continue;
            out.push_back(info);
        }
    }
    return out;
}

std::vector<const FieldInfo*> Type::GetFields(BindingFlags flags) const {
    return Collect<FieldInfo>(flags);
}
std::vector<const PropertyInfo*> Type::GetProperties(BindingFlags flags) const {
    return Collect<PropertyInfo>(flags);
}
std::vector<const MethodInfo*> Type::GetMethods(BindingFlags flags) const {
    return Collect<MethodInfo>(flags);
}
std::vector<const MemberInfo*> Type::GetMembers(BindingFlags flags) const {
    return Collect<MemberInfo>(flags);
}

namespace {
template <class Info>
const Info* Named(const std::vector<const Info*>& all, std::string_view name) {
    // Listings start at the type itself, so the first match is the nearest one, and among
    // overloads on a level the first declared.
    for (const Info* m : all)
        if (m->Name() == name) return m;
    return nullptr;
}
}  // namespace

const FieldInfo* Type::GetField(std::string_view memberName, BindingFlags flags) const {
    // The flags filter before the name is compared: a private field is found only with Instance or
    // Static plus NonPublic, and is null under the default flags.
    return Named(GetFields(flags), memberName);
}
const PropertyInfo* Type::GetProperty(std::string_view memberName, BindingFlags flags) const {
    return Named(GetProperties(flags), memberName);
}
const MethodInfo* Type::GetMethod(std::string_view memberName, BindingFlags flags) const {
    return Named(GetMethods(flags), memberName);
}

}  // namespace Platform::Reflection
