#include "foundation/extensions/IntrospectionExtensions.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/log/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/reflection/Registry.h"

namespace Pelnor::Tools::Extensions::IntrospectionExtensions {

using Platform::Reflection::Registry;

namespace {

struct TypeCache {
    std::mutex lock;
    std::unordered_map<std::string, const Type*> entries;  // null: a name known to resolve to nothing
};

// Never destroyed: lookups may still come from static objects at exit.
TypeCache& Cache() {
    static TypeCache& cache = *new TypeCache;
    return cache;
}

const Type* Resolve(std::string_view typeName) {
    if (const Type* t = Registry::GetType(typeName)) return t;
    for (const auto* assembly : Registry::GetAssemblies())
        if (const Type* t = assembly->GetType(typeName)) return t;
    return nullptr;
}

const Type& TypeOfTarget(const Value& obj) {
    if (obj.IsNull()) throw Platform::NullReferenceException();
    return *obj.GetType();
}

bool Ignored(const std::vector<std::string>& ignore, const std::string& name) {
    return std::find(ignore.begin(), ignore.end(), name) != ignore.end();
}

// Walks obj's type and its bases, adding what `take` makes of each level's listing.
template <class Info, class List, class Out>
std::vector<Out> ListLevels(const Value& obj, const std::vector<std::string>& ignore, List list,
                            Out (*make)(const Value&, const Info&)) {
    std::vector<Out> out;
    if (obj.IsNull()) return out;
    for (const Type* level = obj.GetType(); level; level = level->BaseType()) {
        for (const Info* member : list(*level)) {
            try {
                if (Ignored(ignore, member->Name())) continue;
                out.push_back(make(obj, *member));
            } catch (const std::exception& e) {
                Engine::Debug::LogError(e.what());
            }
        }
    }
    return out;
}

template <class Info>
ClassFieldsData Cell(const Value& obj, const Info& member) {
    return ClassFieldsData(member.Name(), member.GetValue(obj), member.ValueType());
}

const MethodInfo* Itself(const Value&, const MethodInfo& method) {
    return &method;
}

// The member on `start` or the nearest base that has it.
template <class Find>
auto WalkUp(const Type* start, Find find) -> decltype(find(*start)) {
    for (const Type* level = start; level; level = level->BaseType())
        if (auto* found = find(*level)) return found;
    return nullptr;
}

}  // namespace

const Type* GetTypeFromString(std::string_view typeName) {
    if (typeName.empty()) return nullptr;
    TypeCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    std::string key(typeName);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;
    const Type* found = Resolve(typeName);
    cache.entries.emplace(std::move(key), found);
    return found;
}

bool IsList(const Type* type) {
    return type && type->IsList() && type->GenericTypeDefinition() == &Registry::ListDefinition();
}

std::vector<ClassFieldsData> GetAllFields(const Value& obj, BindingFlags flag,
                                          const std::vector<std::string>& fieldsToIgnore) {
    return ListLevels<FieldInfo>(
        obj, fieldsToIgnore, [flag](const Type& t) { return t.GetFields(flag); }, &Cell<FieldInfo>);
}
std::vector<ClassFieldsData> GetPublicFields(const Value& obj, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore) {
    return GetAllFields(obj, flag, fieldsToIgnore);
}

std::vector<ClassFieldsData> GetAllProperties(const Value& obj, BindingFlags flag,
                                              const std::vector<std::string>& fieldsToIgnore) {
    return ListLevels<PropertyInfo>(
        obj, fieldsToIgnore, [flag](const Type& t) { return t.GetProperties(flag); }, &Cell<PropertyInfo>);
}
std::vector<ClassFieldsData> GetPublicProperties(const Value& obj, BindingFlags flag,
                                                 const std::vector<std::string>& propertiesToIgnore) {
    return GetAllProperties(obj, flag, propertiesToIgnore);
}

std::vector<const MethodInfo*> GetAllMethods(const Value& obj, BindingFlags flag,
                                             const std::vector<std::string>& fieldsToIgnore) {
    return ListLevels<MethodInfo>(
        obj, fieldsToIgnore, [flag](const Type& t) { return t.GetMethods(flag); }, &Itself);
}
std::vector<const MethodInfo*> GetPublicMethods(const Value& obj, BindingFlags flag,
                                                const std::vector<std::string>& propertiesToIgnore) {
    return GetAllMethods(obj, flag, propertiesToIgnore);
}

const FieldInfo* GetSpecificField(const Value& obj, std::string_view name, BindingFlags bindingFlags) {
    return WalkUp(&TypeOfTarget(obj), [&](const Type& t) { return t.GetField(name, bindingFlags); });
}
const PropertyInfo* GetSpecificProperty(const Value& obj, std::string_view name, BindingFlags bindingFlags) {
    return WalkUp(&TypeOfTarget(obj), [&](const Type& t) { return t.GetProperty(name, bindingFlags); });
}
const MethodInfo* GetMethod(const Value& obj, std::string_view name, BindingFlags bindingFlags) {
    return GetSpecificMethod(TypeOfTarget(obj), name, bindingFlags);
}
const MethodInfo* GetSpecificMethod(const Type& t, std::string_view name, BindingFlags bindingFlags) {
    return WalkUp(&t, [&](const Type& level) { return level.GetMethod(name, bindingFlags); });
}

namespace Detail {
const FieldInfo* OwnField(const Value& obj, std::string_view name, BindingFlags flags) {
    return TypeOfTarget(obj).GetField(name, flags);
}
const PropertyInfo* OwnProperty(const Value& obj, std::string_view name, BindingFlags flags) {
    return TypeOfTarget(obj).GetProperty(name, flags);
}
Value ConvertForProperty(const Value& value, const PropertyInfo& property) {
    return value.IsNull() ? value : value.Convert(property.ValueType());
}
}  // namespace Detail

}  // namespace Pelnor::Tools::Extensions::IntrospectionExtensions
