// Run-time lookups over the type registry: type names resolved through a locked cache (which
// also remembers names that resolve to nothing), member listings level by level up the base
// chain, member lookups that walk the base chain, and typed reads and writes of members.
// GetTypeFromString may be called from any thread; the rest keeps no state and serves the
// main thread's callers.
//
//   const Type* t = IntrospectionExtensions::GetTypeFromString("Ns.Fighter, Duel");
//   auto cells = IntrospectionExtensions::GetAllFields(Value::Ref(fighter), flags, {"secret"});
//   int32_t hp = IntrospectionExtensions::GetFieldValue<int32_t>(Value::Ref(fighter), "hp", flags);
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/extensions/ClassFieldsData.h"
#include "platform/core/Value.h"
#include "platform/reflection/Member.h"
#include "platform/reflection/Type.h"

namespace Pelnor::Tools::Extensions::IntrospectionExtensions {

using Platform::Value;
using Platform::Reflection::BindingFlags;
using Platform::Reflection::FieldInfo;
using Platform::Reflection::MethodInfo;
using Platform::Reflection::PropertyInfo;
using Platform::Reflection::Type;

// The type of an assembly-qualified name, of a core type's full name, or of the first assembly
// that has that full name; null for "" or an unknown name. Every answer is cached, a miss too,
// so a name that missed once keeps missing.
const Type* GetTypeFromString(std::string_view typeName);

// Whether `type` is a list type (false for null).
bool IsList(const Type* type);

// One cell per member of `obj`, level by level from its own type up the base chain, each level
// listed with `flag` (so an inherited public member appears once per level that reports it);
// names in the ignore list are skipped. A member that fails to read is logged as an error and
// skipped. Empty for a null `obj`.
std::vector<ClassFieldsData> GetAllFields(const Value& obj, BindingFlags flag,
                                          const std::vector<std::string>& fieldsToIgnore = {});
std::vector<ClassFieldsData> GetPublicFields(const Value& obj, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore = {});
std::vector<ClassFieldsData> GetAllProperties(const Value& obj, BindingFlags flag,
                                              const std::vector<std::string>& fieldsToIgnore = {});
std::vector<ClassFieldsData> GetPublicProperties(const Value& obj, BindingFlags flag,
                                                 const std::vector<std::string>& propertiesToIgnore = {});
std::vector<const MethodInfo*> GetAllMethods(const Value& obj, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore = {});
std::vector<const MethodInfo*> GetPublicMethods(const Value& obj, BindingFlags flag,
                                                const std::vector<std::string>& propertiesToIgnore = {});

// The member of that name on obj's type, else on its base type, and so on; null when no level
// has it. A null `obj` is a NullReferenceException.
const FieldInfo* GetSpecificField(const Value& obj, std::string_view name, BindingFlags bindingFlags);
const PropertyInfo* GetSpecificProperty(const Value& obj, std::string_view name, BindingFlags bindingFlags);
const MethodInfo* GetMethod(const Value& obj, std::string_view name, BindingFlags bindingFlags);
const MethodInfo* GetSpecificMethod(const Type& t, std::string_view name, BindingFlags bindingFlags);

// The member's value as T, or T's default when there is no such member; a value that is no T
// is an InvalidCastException.
template <class T>
T GetFieldValue(const Value& obj, std::string_view name, BindingFlags bindingFlags) {
    const FieldInfo* field = GetSpecificField(obj, name, bindingFlags);
    return field ? field->GetValue(obj).As<T>() : T{};
}
template <class T>
T GetPropertyValue(const Value& obj, std::string_view name, BindingFlags bindingFlags) {
    const PropertyInfo* property = GetSpecificProperty(obj, name, bindingFlags);
    return property ? property->GetValue(obj).As<T>() : T{};
}

namespace Detail {
const FieldInfo* OwnField(const Value& obj, std::string_view name, BindingFlags flags);
const PropertyInfo* OwnProperty(const Value& obj, std::string_view name, BindingFlags flags);
// The value in the property's type (a null value stays null); the converter's error otherwise.
Value ConvertForProperty(const Value& value, const PropertyInfo& property);
}  // namespace Detail

// False when obj's own type (base types are not searched) has no such field; otherwise sets it,
// without conversion: the value must already fit the field.
template <class T>
bool SetFieldValue(const Value& obj, std::string_view name, const T& value, BindingFlags flags) {
    const FieldInfo* field = Detail::OwnField(obj, name, flags);
    if (!field) return false;
    field->SetValue(obj, Value::From(value));
    return true;
}
// False when obj's own type has no such property; otherwise the value is converted to the
// property's type with the general conversion and set.
template <class T>
bool SetPropertyValue(const Value& obj, std::string_view name, const T& value, BindingFlags bindingFlags) {
    const PropertyInfo* property = Detail::OwnProperty(obj, name, bindingFlags);
    if (!property) return false;
    property->SetValue(obj, Detail::ConvertForProperty(Value::From(value), *property));
    return true;
}

}  // namespace Pelnor::Tools::Extensions::IntrospectionExtensions
