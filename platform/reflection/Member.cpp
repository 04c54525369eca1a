/*
 * Gives uniform access to reflected fields, properties and methods, whose real work is done by the
 * getter, setter or invoker passed in at construction. Each access first goes through
 * ResolveTarget, which turns the target Value into a raw pointer to the declaring class, or null
 * for a static member. Attribute queries start at the member and may climb through the base
 * members it overrides. Types are kept as plain pointers, so they must outlive the members that
 * name them.
 */
#include "platform/reflection/Member.h"

#include <algorithm>

namespace Platform::Reflection {

namespace {
const char* KindWord(MemberKind kind) {
    switch (kind) {
        case MemberKind::Field:
            return "field";
        case MemberKind::Property:
            return "property";
        default:
            return "method";
    }
}
}  // namespace

// For a method, valueType is the return type.
MemberInfo::MemberInfo(MemberKind kind, std::string name, const Type& declaringType, const Type& valueType,
                       Holding holding, bool isStatic)
    : kind(kind),
      name(std::move(name)),
      declaringType(&declaringType),
      valueType(&valueType),
      holding(holding),
      isStatic(isStatic) {}

MemberInfo::~MemberInfo() = default;

// A static member ignores whatever target is passed. For the others, the pointer returned is the
// one CastObject gives for the declaring type, not for the object's own type, because the stored
// callbacks are registered against the declaring class.
void* MemberInfo::ResolveTarget(const Value& target) const {
    if (isStatic) return nullptr;
    if (target.IsNull())
        throw TargetException(std::string("Non-static ") + KindWord(kind) + " requires a target.");
    void* self = target.CastObject(*declaringType);
    if (!self)
        throw TargetException("Object of type '" + (target.GetType() ? target.GetType()->FullName() : "") +
                              "' does not match target type '" + declaringType->FullName() + "'.");
    return self;
}

const MemberInfo* MemberInfo::Overridden() const {
    // The search starts at the direct base and stops at the first match, so the nearest overridden
    // member wins. Calling this again on the result climbs one more step.
    for (const Type* level = declaringType->BaseType(); level; level = level->BaseType())
        for (const auto& m : level->DeclaredMembers())
            if (m->kind == kind && m->name == name && m->ParameterCount() == ParameterCount() &&
                !m->IsPrivate())
                return m.get();
    return nullptr;
}

std::vector<const Attribute*> MemberInfo::CollectAttributes(const Type* filter, bool inherit) const {
    std::vector<const Attribute*> out;
    std::vector<const Type*> seen;
    // A field cannot override another, so only its own attributes count even when inherit is set.
    const bool followOverrides = inherit && kind != MemberKind::Field;
    for (const MemberInfo* level = this; level; level = followOverrides ? level->Overridden() : nullptr) {
        for (const auto& [object, type] : level->attributes) {
            // The member's own attributes are all taken. One from an overridden member must be
            // inheritable and, if its type allows only one, must not have been seen nearer: with
            // such an attribute on both the override and the base, only the override's is
            // returned.
            if (level != this) {
                if (!type->AttributeInherited()) continue;
                if (!type->AttributeAllowMultiple() &&
                    std::find(seen.begin(), seen.end(), type) != seen.end())
                    continue;
            }
            seen.push_back(type);
            // Asking for a base attribute type also finds the types derived from it, and no filter
            // takes everything. The pointers returned still belong to the member.
            if (!filter || filter->IsAssignableFrom(*type)) out.push_back(object.get());
        }
    }
    return out;
}

std::vector<const Attribute*> MemberInfo::GetCustomAttributes(const Type& attributeType, bool inherit) const {
    return CollectAttributes(&attributeType, inherit);
}

std::vector<const Attribute*> MemberInfo::GetCustomAttributes(bool inherit) const {
    return CollectAttributes(nullptr, inherit);
}

bool MemberInfo::IsDefined(const Type& attributeType, bool inherit) const {
    return !GetCustomAttributes(attributeType, inherit).empty();
}

FieldInfo::FieldInfo(std::string name, const Type& declaringType, const Type& valueType, Holding holding,
                     bool isStatic, Getter getter, Setter setter)
    : MemberInfo(MemberKind::Field, std::move(name), declaringType, valueType, holding, isStatic),
      getter(std::move(getter)),
      setter(std::move(setter)) {}

Value FieldInfo::GetValue(const Value& target) const {
    return getter(ResolveTarget(target));
}

void FieldInfo::SetValue(const Value& target, const Value& value) const {
    // A missing setter is what marks a field read-only. It is tested before the target, so this
    // error comes first even when the target is null too.
    if (!setter) throw InvalidOperationException("Field '" + Name() + "' is read-only.");
    setter(ResolveTarget(target), value);
}

PropertyInfo::PropertyInfo(std::string name, const Type& declaringType, const Type& valueType,
                           Holding holding, bool isStatic, Getter getter, Setter setter)
    : MemberInfo(MemberKind::Property, std::move(name), declaringType, valueType, holding, isStatic),
      getter(std::move(getter)),
      setter(std::move(setter)) {}

Value PropertyInfo::GetValue(const Value& target) const {
    // A property may lack either accessor, so both directions are checked, here and in SetValue.
    if (!getter) throw ArgumentException("Property get method not found.");
    return getter(ResolveTarget(target));
}

void PropertyInfo::SetValue(const Value& target, const Value& value) const {
    if (!setter) throw ArgumentException("Property set method not found.");
    setter(ResolveTarget(target), value);
}

MethodInfo::MethodInfo(std::string name, const Type& declaringType, const Type& returnType, Holding holding,
                       bool isStatic, std::vector<ParameterInfo> parameters, Invoker invoker)
    : MemberInfo(MemberKind::Method, std::move(name), declaringType, returnType, holding, isStatic),
      parameters(std::move(parameters)),
      invoker(std::move(invoker)) {}

Value MethodInfo::Invoke(const Value& target, const std::vector<Value>& args) const {
    // The count must match exactly, as no default values are filled in. The invoker can therefore
    // rely on one argument for each parameter.
    if (args.size() != parameters.size()) throw TargetParameterCountException();
    return invoker(ResolveTarget(target), args);
}

namespace Detail {
void ThrowNotConvertible(const Value& value, const Type& target) {
    // A null value is named directly because it has no type to ask.
    std::string from = value.IsNull() ? "null" : value.GetType()->FullName();
    throw ArgumentException("Object of type '" + from + "' cannot be converted to type '" +
                            target.FullName() + "'.");
}
}  // namespace Detail

}  // namespace Platform::Reflection
