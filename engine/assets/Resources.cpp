#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "platform/reflection/Member.h"
#include "platform/reflection/Reflect.h"
#include "platform/reflection/Registry.h"

// Ordered, so a JSON tree handed on as text keeps its members in the file's order.
using json = nlohmann::ordered_json;
using Platform::Value;
using Platform::Reflection::FieldInfo;
using Platform::Reflection::Holding;
using Platform::Reflection::JSONTextReader;
using Platform::Reflection::Registry;
using Platform::Reflection::Type;
using Platform::Reflection::TypeCode;
using Platform::Reflection::TypeOf;
using Platform::Reflection::TypeOfObject;

namespace Engine {

namespace {

struct Store {
    std::vector<std::unique_ptr<Asset>> assets;  // in load and creation order
    std::unordered_map<std::string, Asset*> byPath;
    std::filesystem::path root;  // empty: find it
    std::optional<std::filesystem::path> foundRoot;
#ifdef DUEL_RESOURCES_DIR
    std::filesystem::path fallbackRoot = DUEL_RESOURCES_DIR;
#else
    std::filesystem::path fallbackRoot;
#endif
};

// Never destroyed: assets still loaded at exit would otherwise outlive the engine's object table.
Store& S() {
    static Store& store = *new Store;
    return store;
}

// A resources path as a relative path inside the root, or nothing (logged) when it would leave it.
std::optional<std::filesystem::path> Relative(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    bool escapes = p.is_absolute() || p.has_root_name() || p.has_root_directory();
    for (const auto& part : p)
        if (part == "..") escapes = true;
    if (escapes) {
        Debug::LogError("Resources: the path '" + path + "' leaves the resources folder");
        return std::nullopt;
    }
    return p;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> ReadResource(const std::string& path) {
    auto rel = Relative(path);
    if (!rel) return std::nullopt;
    std::filesystem::path base = Resources::Root() / *rel;
    if (auto text = ReadFile(base)) return text;
    for (const char* extension : {".txt", ".json", ".bytes", ".csv", ".xml"}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        if (auto text = ReadFile(candidate)) return text;
    }
    return std::nullopt;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

const Type* TypeNamed(const std::string& name) {
    if (const Type* t = Registry::FindByFullName(name)) return t;
    return Registry::Find(name);
}

// Fills an object's registered fields from a JSON object, reporting problems against one file.
class Reader {
public:
    explicit Reader(std::string file) : file(std::move(file)) {}

    void Fill(const json& object, const Type& type, const Value& target) {
        for (const Type* level = &type; level; level = level->BaseType()) {
            for (const auto& member : level->DeclaredMembers()) {
                auto* field = dynamic_cast<const FieldInfo*>(member.get());
                if (!field || field->IsStatic() || field->IsReadOnly()) continue;
                auto it = object.find(field->Name());
                if (it == object.end()) continue;
                std::optional<Value> value = Read(*it, field->ValueType(), field->ValueHolding(),
                                                  field->GetValue(target), field->Name());
                if (!value) continue;
                try {
                    field->SetValue(target, *value);
                } catch (const std::exception& e) {
                    Problem(field->Name(), e.what());
                }
            }
        }
    }

private:
    // The value for a slot of `type`, or nothing (logged) to keep `current`.
    std::optional<Value> Read(const json& j, const Type& type, Holding holding, const Value& current,
                              const std::string& where) {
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
                return ReadFloats<Platform::Vector3>(j, type, current, where,
                                                     {{"x", &Platform::Vector3::x},
                                                      {"y", &Platform::Vector3::y},
                                                      {"z", &Platform::Vector3::z}});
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

    std::optional<Value> Converted(const Value& number, const Type& type, const std::string& where) {
        try {
            return number.Convert(type);
        } catch (const std::exception&) {
            return Problem(where, "is out of the range of " + type.FullName());
        }
    }

    std::optional<Value> ReadEnum(const json& j, const Type& type, const std::string& where) {
        if (j.is_string()) {
            if (auto v = type.EnumValue(j.get<std::string>())) return Value(&type, *v);
            return Problem(where,
                           "names no member of " + type.FullName() + ": '" + j.get<std::string>() + "'");
        }
        if (j.is_number_integer()) return Value(&type, j.get<int64_t>());
        return Problem(where, "expects a member name of " + type.FullName());
    }

    template <class V>
    std::optional<Value> ReadFloats(const json& j, const Type& type, const Value& current,
                                    const std::string& where,
                                    std::initializer_list<std::pair<const char*, float V::*>> parts) {
        if (!j.is_object() && !j.is_array())
            return Problem(where, "expects an object or an array of numbers");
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
                if (!part->is_number())
                    return Problem(where, std::string("expects a number for '") + key + "'");
                v.*member = part->get<float>();
            }
            ++i;
        }
        return Value(&type, v);
    }

    std::optional<Value> ReadList(const json& j, const Type& type, const std::string& where) {
        if (!j.is_array()) return Problem(where, "expects an array");
        const Type& element = *type.ElementType();
        Value::List items;
        for (size_t i = 0; i < j.size(); ++i) {
            Value fresh = element.DefaultValue();
            auto item =
                Read(j[i], element, type.ElementHolding(), fresh, where + "[" + std::to_string(i) + "]");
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

    std::optional<Value> ReadJSONText(const json& j, const Type& type, JSONTextReader reader,
                                      const std::string& where) {
        try {
            return reader(j.dump());
        } catch (const std::exception& e) {
            return Problem(where, "cannot be read as " + type.FullName() + " (" + e.what() + ")");
        }
    }

    std::optional<Value> ReadAny(const json& j, const std::string& where) {
        if (j.is_boolean()) return Value::From(j.get<bool>());
        if (j.is_number_unsigned()) return Value::From(j.get<uint64_t>());
        if (j.is_number_integer()) return Value::From(j.get<int64_t>());
        if (j.is_number()) return Value::From(j.get<double>());
        if (j.is_string()) return Value::From(j.get<std::string>());
        return Problem(where, "expects a plain value");
    }

    std::optional<Value> ReadObject(const json& j, const Type& type, Holding holding, const Value& current,
                                    const std::string& where) {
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
            if (!named->is_string())
                return Problem(where, "expects the type's full name as text in \"$type\"");
            concrete = TypeNamed(named->get<std::string>());
            if (!concrete) return Problem(where, "names an unknown type '" + named->get<std::string>() + "'");
            if (!type.IsAssignableFrom(*concrete))
                return Problem(where, "names '" + concrete->FullName() + "', which is no " + type.FullName());
        }
        if (!concrete->HasFactory())
            return Problem(where, "needs a \"$type\": " + concrete->FullName() + " cannot be made");
        switch (holding) {
            case Holding::ByValue: {
                Value box = current.IsObject() && current.GetType() == concrete ? current
                                                                                : concrete->CreateInstance();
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

    std::nullopt_t Problem(const std::string& where, const std::string& what) {
        Debug::LogError("Resources: " + file + ": field '" + where + "' " + what + "; it keeps its default");
        return std::nullopt;
    }

    std::string file;
};

std::string LastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Asset* Keep(std::unique_ptr<Asset> asset) {
    S().assets.push_back(std::move(asset));
    return S().assets.back().get();
}

}  // namespace

Asset* Resources::Load(const std::string& path) {
    return Load(path, TypeOf<Asset>());
}

// The asset of one JSON text: `label` names it in errors ("<label>.json"), `name` becomes the
// object's name, and a non-empty `key` is its resources path. Null (logged) for a text that is no
// asset of `type`.
Asset* Resources::ReadAsset(const std::string& label, const std::string& name, const std::string& key,
                            const std::string& text, const Type& type) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        Debug::LogError("Resources: " + label + ".json is not valid JSON (" + e.what() +
                        "); nothing was loaded");
        return nullptr;
    }
    if (!root.is_object()) {
        Debug::LogError("Resources: " + label + ".json does not hold an object; nothing was loaded");
        return nullptr;
    }
    const Type* concrete = &type;
    if (auto named = root.find("$type"); named != root.end()) {
        concrete = named->is_string() ? TypeNamed(named->get<std::string>()) : nullptr;
        if (!concrete) {
            Debug::LogError("Resources: " + label +
                            ".json names an unknown type in \"$type\"; nothing was loaded");
            return nullptr;
        }
        if (!type.IsAssignableFrom(*concrete)) return nullptr;
    } else if (concrete == &TypeOf<Asset>()) {
        Debug::LogError("Resources: " + label + ".json names no \"$type\"; load it with its type");
        return nullptr;
    }
    if (!concrete->IsSettingsAsset() || !concrete->HasFactory()) {
        Debug::LogError(
            "Resources: " + label + ".json: " +
            (concrete->IsRegistered() ? concrete->FullName() : std::string("the requested type")) +
            " is not a registered settings asset that can be made; nothing was loaded");
        return nullptr;
    }
    std::unique_ptr<Asset> made = concrete->Create<Asset>();
    if (!made) return nullptr;
    made->SetName(name);
    made->path = key;
    // Kept before its fields are read, so assets that refer to each other resolve to this one.
    Asset* asset = Keep(std::move(made));
    if (!key.empty()) S().byPath[key] = asset;
    Reader(label + ".json").Fill(root, *concrete, Value::From(asset));
    return asset;
}

Asset* Resources::Load(const std::string& path, const Type& type) {
    auto rel = Relative(path);
    if (!rel) return nullptr;
    const std::string key = rel->generic_string();
    Store& s = S();
    if (auto it = s.byPath.find(key); it != s.byPath.end())
        return type.IsAssignableFrom(TypeOfObject(*it->second)) ? it->second : nullptr;

    std::filesystem::path file = Root() / *rel;
    file += ".json";
    auto text = ReadFile(file);
    if (!text) return nullptr;
    return ReadAsset(key, LastSegment(key), key, *text, type);
}

Asset* Resources::LoadFromText(const std::string& label, const std::string& text, const Type& type) {
    return ReadAsset(label, LastSegment(label), "", text, type);
}

Asset* Resources::CreateInstance(const Type& type) {
    if (!type.IsSettingsAsset() || !type.HasFactory()) {
        Debug::LogError("Resources: " + type.FullName() + " is not a settings asset that can be made");
        return nullptr;
    }
    std::unique_ptr<Asset> made = type.Create<Asset>();
    return made ? Keep(std::move(made)) : nullptr;
}

std::vector<Asset*> Resources::LoadedAssets() {
    std::vector<Asset*> out;
    for (const auto& a : S().assets) out.push_back(a.get());
    return out;
}

std::vector<Object*> Resources::FindObjectsOfTypeAll(const Type& type) {
    std::vector<Object*> out;
    for (Asset* a : LoadedAssets())
        if (type.IsAssignableFrom(TypeOfObject(*a))) out.push_back(a);
    if (type.IsComponent() && Host::CurrentOrNull())
        for (Component* c : FindAllComponents(true))
            if (type.IsAssignableFrom(TypeOfObject(*c))) out.push_back(c);
    return out;
}

void Resources::UnloadAsset(Asset* asset) {
    Store& s = S();
    auto it =
        std::find_if(s.assets.begin(), s.assets.end(), [asset](const auto& a) { return a.get() == asset; });
    if (it == s.assets.end()) return;
    if (!asset->path.empty()) s.byPath.erase(asset->path);
    std::unique_ptr<Asset> doomed = std::move(*it);
    s.assets.erase(it);
}

void Resources::UnloadAll() {
    Store& s = S();
    s.byPath.clear();
    // Destroyed after the lists are clear, so a destructor that asks sees a consistent store.
    auto doomed = std::move(s.assets);
    s.assets.clear();
    doomed.clear();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    return ReadResource(path);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto text = ReadResource(path);
    if (!text) return std::nullopt;
    return Bytes(*text);
}

std::filesystem::path Resources::StreamingAssetsPath() {
    return Root() / "StreamingAssets";
}

std::optional<std::string> Resources::ReadStreamingText(const std::string& path) {
    auto rel = Relative(path);
    if (!rel) return std::nullopt;
    return ReadFile(StreamingAssetsPath() / *rel);
}

std::optional<std::vector<uint8_t>> Resources::ReadStreamingBytes(const std::string& path) {
    auto text = ReadStreamingText(path);
    if (!text) return std::nullopt;
    return Bytes(*text);
}

void Resources::SetRoot(std::filesystem::path root) {
    S().root = std::move(root);
    S().foundRoot.reset();
}

std::filesystem::path Resources::Root() {
    Store& s = S();
    if (!s.root.empty()) return s.root;
    if (!s.foundRoot) s.foundRoot = FindDefaultRoot(ExecutableDir()).value_or(ExecutableDir() / "resources");
    return *s.foundRoot;
}

std::vector<std::filesystem::path> Resources::RootCandidates(const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> out;
    std::filesystem::path dir = executableDir;
    for (int level = 0; level < 4 && !dir.empty(); ++level) {
        out.push_back(dir / "resources");
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    const std::filesystem::path& fallback = S().fallbackRoot;
    if (!fallback.empty() && std::find(out.begin(), out.end(), fallback) == out.end())
        out.push_back(fallback);
    return out;
}

std::optional<std::filesystem::path> Resources::FindDefaultRoot(const std::filesystem::path& executableDir) {
    std::error_code ec;
    for (const auto& candidate : RootCandidates(executableDir))
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    return std::nullopt;
}

void Resources::SetFallbackRoot(std::filesystem::path root) {
    S().fallbackRoot = std::move(root);
    S().foundRoot.reset();
}

std::filesystem::path Resources::FallbackRoot() {
    return S().fallbackRoot;
}

std::filesystem::path Resources::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

}  // namespace Engine

// The engine's object types, so that names, component and asset tests work on any object.
REFLECT_TYPE(Engine::Object, "Engine.Object") {
    assembly("Engine");
    property("name", &Engine::Object::name, &Engine::Object::SetName);
}
REFLECT_TYPE(Engine::Component, "Engine.Component", Engine::Object) {
    assembly("Engine");
    kind(Platform::Reflection::TypeFlags::Component);
}
REFLECT_TYPE(Engine::Behaviour, "Engine.Behaviour", Engine::Component) {
    assembly("Engine");
    property("enabled", &Engine::Behaviour::enabled, &Engine::Behaviour::SetEnabled);
}
REFLECT_TYPE(Engine::Transform, "Engine.Transform", Engine::Component) {
    assembly("Engine");
}
REFLECT_TYPE(Engine::SceneObject, "Engine.SceneObject", Engine::Object) {
    assembly("Engine");
}
REFLECT_TYPE(Engine::Asset, "Engine.Asset", Engine::Object) {
    assembly("Engine");
    kind(Platform::Reflection::TypeFlags::SettingsAsset);
}
