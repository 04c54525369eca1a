// Fills an object's registered fields (its type's and its base types') from the JSON object of
// one settings file, in the forms Resources.h describes. A key that names no field is ignored; a
// value that does not fit leaves the field as it was and logs
//   "Resources: <file>: field '<name>' <what is wrong>; it keeps its default"
// A field that refers to another asset loads it through Resources. Main thread only.
//
//   AssetFieldReader("Console/Tags.json").Fill(root, type, Platform::Value::From(asset));
#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Value.h"
#include "platform/reflection/Type.h"

namespace Engine {

class AssetFieldReader {
public:
    // Ordered, so a JSON tree handed on as text keeps its members in the file's order.
    using json = nlohmann::ordered_json;

    // `file` names the file in the logged problems.
    explicit AssetFieldReader(std::string file) : file(std::move(file)) {}

    void Fill(const json& object, const Platform::Reflection::Type& type, const Platform::Value& target);

    // The registered type that a "$type" text names: by full name, else by short name.
    static const Platform::Reflection::Type* TypeNamed(const std::string& name);

private:
    using Type = Platform::Reflection::Type;
    using Value = Platform::Value;
    using Holding = Platform::Reflection::Holding;

    // The value for a slot of `type`, or nothing (logged) to keep `current`.
    std::optional<Value> Read(const json& j, const Type& type, Holding holding, const Value& current,
                              const std::string& where);
    std::optional<Value> Converted(const Value& number, const Type& type, const std::string& where);
    std::optional<Value> ReadEnum(const json& j, const Type& type, const std::string& where);
    template <class V>
    std::optional<Value> ReadFloats(const json& j, const Type& type, const Value& current,
                                    const std::string& where,
                                    std::initializer_list<std::pair<const char*, float V::*>> parts);
    std::optional<Value> ReadList(const json& j, const Type& type, const std::string& where);
    std::optional<Value> ReadJSONText(const json& j, const Type& type,
                                      Platform::Reflection::JSONTextReader reader, const std::string& where);
    std::optional<Value> ReadAny(const json& j, const std::string& where);
    std::optional<Value> ReadObject(const json& j, const Type& type, Holding holding, const Value& current,
                                    const std::string& where);
    std::nullopt_t Problem(const std::string& where, const std::string& what);

    std::string file;
};

}  // namespace Engine
