#include "engine/assets/AssetFieldReader.h"

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "platform/reflection/Member.h"
#include "platform/reflection/Registry.h"

using Platform::Value;
using Platform::Reflection::FieldInfo;
using Platform::Reflection::Holding;
using Platform::Reflection::JSONTextReader;
using Platform::Reflection::Registry;
using Platform::Reflection::Type;
using Platform::Reflection::TypeCode;

namespace Engine {

const Type* AssetFieldReader::TypeNamed(const std::string& name) {
    if (const Type* t = Registry::FindByFullName(name)) return t;
    return Registry::Find(name);
}

void AssetFieldReader::Fill(const json& object, const Type& type, const Value& target) {
    for (const Type* level = &type; level; level = level->BaseType()) {
        for (const auto& member : level->DeclaredMembers()) {
            auto* field = dynamic_cast<const FieldInfo*>(member.get());
            if (!field || field->IsStatic() || field->IsReadOnly()) continue;
            auto it = object.find(field->Name());
            if (it == object.end()) continue;
            std::optional<Value> value =
                Read(*it, field->ValueType(), field->ValueHolding(), field->GetValue(target), field->Name());
            if (!value) continue;
            try {
                field->SetValue(target, *value);
            } catch (const std::exception& e) {
                Problem(field->Name(), e.what());
            }
        }
    }
}

std::optional<Value> AssetFieldReader::Read(const json& j, const Type& type, Holding holding,
                                            const Value& current, const std::string& where) {
    if (j.is_null()) {
        if (type.Code() == TypeCode::Object && holding != Holding::ByValue) return Value();
        return std::nullopt;
    }
    if (JSONTextReader reader = type.FromJSONText()) return ReadJSONText(j, type, reader, where);
    switch (type.Code()) {
        case TypeCode::Boolean:
            if (j.is_boolean()) return Value(&type, j.get<bool>());
            return Problem(where, "expects true or false");
        case TypeCode::SByte:
        case TypeCode::Byte:
        case TypeCode::Int16:
        case TypeCode::UInt16:
        case TypeCode::Int32:
        case TypeCode::UInt32:
        case TypeCode::Int64:
        case TypeCode::UInt64:
            if (j.is_number_unsigned()) return Converted(Value::From(j.get<uint64_t>()), type, where);
            if (j.is_number_integer()) return Converted(Value::From(j.get<int64_t>()), type, where);
            return Problem(where, "expects a whole number");
        case TypeCode::Single:
        case TypeCode::Double:
            if (j.is_number()) return Converted(Value::From(j.get<double>()), type, where);
            return Problem(where, "expects a number");
        case TypeCode::String:
            if (j.is_string()) return Value(&type, j.get<std::string>());
            return Problem(where, "expects a text");
        case TypeCode::Enum:
            return ReadEnum(j, type, where);
        case TypeCode::Vector2:
            return ReadFloats<Platform::Vector2>(
                j, type, current, where, {{"x", &Platform::Vector2::x}, {"y", &Platform::Vector2::y}});
        case TypeCode::Vector3:
            return ReadFloats<Platform::Vector3>(
                j, type, current, where,
                {{"x", &Platform::Vector3::x}, {"y", &Platform::Vector3::y}, {"z", &Platform::Vector3::z}});
        case TypeCode::Vector4:
            return ReadFloats<Platform::Vector4>(j, type, current, where,
                                                 {{"x", &Platform::Vector4::x},
                                                  {"y", &Platform::Vector4::y},
                                                  {"z", &Platform::Vector4::z},
                                                  {"w", &Platform::Vector4::w}});
        case TypeCode::Color:
            return ReadFloats<Platform::Color>(j, type, current, where,
                                               {{"r", &Platform::Color::r},
                                                {"g", &Platform::Color::g},
                                                {"b", &Platform::Color::b},
                                                {"a", &Platform::Color::a}});
        case TypeCode::List:
            return ReadList(j, type, where);
        case TypeCode::Any:
            return ReadAny(j, where);
        case TypeCode::Object:
            return ReadObject(j, type, holding, current, where);
        default:
            return Problem(where, "cannot be read from a settings file");
    }
}

std::optional<Value> AssetFieldReader::Converted(const Value& number, const Type& type,
                                                 const std::string& where) {
    try {
        return number.Convert(type);
    } catch (const std::exception&) {
        return Problem(where, "is out of the range of " + type.FullName());
    }
}

std::optional<Value> AssetFieldReader::ReadEnum(const json& j, const Type& type, const std::string& where) {
    if (j.is_string()) {
        if (auto v = type.EnumValue(j.get<std::string>())) return Value(&type, *v);
        return Problem(where, "names no member of " + type.FullName() + ": '" + j.get<std::string>() + "'");
    }
    if (j.is_number_integer()) return Value(&type, j.get<int64_t>());
    return Problem(where, "expects a member name of " + type.FullName());
}

template <class V>
std::optional<Value> AssetFieldReader::ReadFloats(
    const json& j, const Type& type, const Value& current, const std::string& where,
    std::initializer_list<std::pair<const char*, float V::*>> parts) {
    if (!j.is_object() && !j.is_array()) return Problem(where, "expects an object or an array of numbers");
    V v{};
    if (const V* now = std::get_if<V>(&current.Data())) v = *now;
    size_t i = 0;
    for (const auto& [key, member] : parts) {
        const json* part = nullptr;
        if (j.is_object() && j.contains(key))
            part = &j[key];
        else if (j.is_array() && i < j.size())
            part = &j[i];
        if (part) {
            if (!part->is_number()) return Problem(where, std::string("expects a number for '") + key + "'");
            v.*member = part->get<float>();
        }
        ++i;
    }
    return Value(&type, v);
}

std::optional<Value> AssetFieldReader::ReadList(const json& j, const Type& type, const std::string& where) {
    if (!j.is_array()) return Problem(where, "expects an array");
    const Type& element = *type.ElementType();
    Value::List items;
    for (size_t i = 0; i < j.size(); ++i) {
        Value fresh = element.DefaultValue();
        auto item = Read(j[i], element, type.ElementHolding(), fresh, where + "[" + std::to_string(i) + "]");
        if (item)
            items.push_back(std::move(*item));
        else if (!fresh.IsNull())
            items.push_back(std::move(fresh));
        else if (element.FromJSONText() && element.HasFactory())
            // A tree that does not fit keeps its place empty, so a map's keys and values stay paired.
            items.push_back(element.CreateInstance());
    }
    return Value(&type, std::move(items));
}

std::optional<Value> AssetFieldReader::ReadJSONText(const json& j, const Type& type, JSONTextReader reader,
                                                    const std::string& where) {
    try {
        return reader(j.dump());
    } catch (const std::exception& e) {
        return Problem(where, "cannot be read as " + type.FullName() + " (" + e.what() + ")");
    }
}

std::optional<Value> AssetFieldReader::ReadAny(const json& j, const std::string& where) {
    if (j.is_boolean()) return Value::From(j.get<bool>());
    if (j.is_number_unsigned()) return Value::From(j.get<uint64_t>());
    if (j.is_number_integer()) return Value::From(j.get<int64_t>());
    if (j.is_number()) return Value::From(j.get<double>());
    if (j.is_string()) return Value::From(j.get<std::string>());
    return Problem(where, "expects a plain value");
}

std::optional<Value> AssetFieldReader::ReadObject(const json& j, const Type& type, Holding holding,
                                                  const Value& current, const std::string& where) {
    if (!j.is_object()) return Problem(where, "expects an object");
    if (auto ref = j.find("$asset"); ref != j.end()) {
        if (!ref->is_string()) return Problem(where, "expects the asset's path as text");
        if (holding != Holding::Reference) return Problem(where, "cannot refer to an asset");
        Asset* asset = Resources::Load(ref->get<std::string>(), type);
        if (!asset)
            return Problem(where,
                           "refers to '" + ref->get<std::string>() + "', which is no " + type.FullName());
        return Value::From(asset);
    }
    const Type* concrete = &type;
    if (auto named = j.find("$type"); named != j.end()) {
        if (!named->is_string()) return Problem(where, "expects the type's full name as text in \"$type\"");
        concrete = TypeNamed(named->get<std::string>());
        if (!concrete) return Problem(where, "names an unknown type '" + named->get<std::string>() + "'");
        if (!type.IsAssignableFrom(*concrete))
            return Problem(where, "names '" + concrete->FullName() + "', which is no " + type.FullName());
    }
    if (!concrete->HasFactory())
        return Problem(where, "needs a \"$type\": " + concrete->FullName() + " cannot be made");
    switch (holding) {
        case Holding::ByValue: {
            Value box =
                current.IsObject() && current.GetType() == concrete ? current : concrete->CreateInstance();
            Fill(j, *concrete, box);
            return box;
        }
        case Holding::Shared: {
            Value object = concrete->CreateInstance();
            Fill(j, *concrete, object);
            return object;
        }
        default: {
            // Nothing would own a plain object behind a pointer; an asset is owned by Resources.
            if (!concrete->IsSettingsAsset())
                return Problem(where, "holds a " + concrete->FullName() +
                                          " by pointer; only an asset can be written here");
            Asset* inlineAsset = Resources::CreateInstance(*concrete);
            if (!inlineAsset) return std::nullopt;
            Value object = Value::From(inlineAsset);
            Fill(j, *concrete, object);
            return object;
        }
    }
}

std::nullopt_t AssetFieldReader::Problem(const std::string& where, const std::string& what) {
    Debug::LogError("Resources: " + file + ": field '" + where + "' " + what + "; it keeps its default");
    return std::nullopt;
}

}  // namespace Engine
