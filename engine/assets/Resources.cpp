/*
 * Finds the resources folder, reads files below it and turns JSON files into assets kept in one
 * shared Store. Load checks the path, answers from the path index if it can, and otherwise passes
 * the file's text to ReadAsset, which LoadFromText uses too. ReadAsset settles the type, makes the
 * object, stores it and then has AssetFieldReader fill it. Text, byte and streaming reads share
 * the path check but keep nothing. The reflection blocks at the end register the engine types that
 * the type tests here depend on.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/assets/AssetFieldReader.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "platform/reflection/Reflect.h"

using json = Engine::AssetFieldReader::json;
using Platform::Value;
using Platform::Reflection::Type;
using Platform::Reflection::TypeOf;
using Platform::Reflection::TypeOfObject;

namespace Engine {

namespace {

// `assets` owns every object, while `byPath` holds plain pointers to those that have a resources
// path. Unloading must therefore update both, or the index would keep a dangling pointer.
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
    // Normalising comes first, so "a/../b" becomes "b" and is accepted, while "a/../../b" becomes
    // "../b" and is refused.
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
    // With an error code, a missing or unreachable path gives nothing instead of throwing. Folders
    // are turned away here as well.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, which callers can tell apart from no file at all.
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
        // Appends to the whole name instead of replacing an extension: "v1.2" becomes "v1.2.txt",
        // not "v1.txt".
        candidate += extension;
        if (auto text = ReadFile(candidate)) return text;
    }
    return std::nullopt;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes ownership and returns a plain pointer. It stays valid as the list grows, since only the
// owning pointers move, and ends with UnloadAsset or UnloadAll.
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
    // Valid JSON can also be an array or a bare number, which has no named fields to read.
    if (!root.is_object()) {
        Debug::LogError("Resources: " + label + ".json does not hold an object; nothing was loaded");
        return nullptr;
    }
    // The requested type is the default; a "$type" in the file replaces it, but must be that type
    // or one derived from it.
    const Type* concrete = &type;
    if (auto named = root.find("$type"); named != root.end()) {
        concrete = named->is_string() ? AssetFieldReader::TypeNamed(named->get<std::string>()) : nullptr;
        if (!concrete) {
            Debug::LogError("Resources: " + label +
                            ".json names an unknown type in \"$type\"; nothing was loaded");
            return nullptr;
        }
        // Gives null without a log entry, just as Load does when an asset it already holds is of
        // another type.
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
    // UnloadAsset uses this path to find the index entry to remove, so it must equal the key
    // stored below.
    made->path = key;
    // Kept before its fields are read, so assets that refer to each other resolve to this one.
    Asset* asset = Keep(std::move(made));
    // Suppose A refers to B and B back to A: while B is being filled, a Load of A finds this entry
    // and does not start reading A again. The A it gets may be only partly filled at that point.
    if (!key.empty()) S().byPath[key] = asset;
    AssetFieldReader(label + ".json").Fill(root, *concrete, Value::From(asset));
    return asset;
}

Asset* Resources::Load(const std::string& path, const Type& type) {
    auto rel = Relative(path);
    if (!rel) return nullptr;
    // The key is the normalised path with forward slashes, so "a//b" and "a/./b" both share the
    // entry "a/b".
    const std::string key = rel->generic_string();
    Store& s = S();
    // A path already loaded is answered without reading the disk, even if the file has changed
    // since. When the held asset does not fit `type`, the answer is null and the file is not tried
    // again.
    if (auto it = s.byPath.find(key); it != s.byPath.end())
        return type.IsAssignableFrom(TypeOfObject(*it->second)) ? it->second : nullptr;

    std::filesystem::path file = Root() / *rel;
    file += ".json";
    auto text = ReadFile(file);
    // A missing file is not logged or remembered, so a later call looks for it again.
    if (!text) return nullptr;
    return ReadAsset(key, LastSegment(key), key, *text, type);
}

Asset* Resources::LoadFromText(const std::string& label, const std::string& text, const Type& type) {
    // The empty key keeps the asset out of the path index, so a label that equals a real path
    // cannot stand in for that file.
    return ReadAsset(label, LastSegment(label), "", text, type);
}

Asset* Resources::CreateInstance(const Type& type) {
    if (!type.IsSettingsAsset() || !type.HasFactory()) {
        Debug::LogError("Resources: " + type.FullName() + " is not a settings asset that can be made");
        return nullptr;
    }
    std::unique_ptr<Asset> made = type.Create<Asset>();
    // Only the list records the new asset; it gets no name or path here, so Load cannot find it.
    return made ? Keep(std::move(made)) : nullptr;
}

std::vector<Asset*> Resources::LoadedAssets() {
    // A separate list of pointers, so the caller may load or unload while walking it, though a
    // pointer to an unloaded asset must not be used.
    std::vector<Asset*> out;
    for (const auto& a : S().assets) out.push_back(a.get());
    return out;
}

std::vector<Object*> Resources::FindObjectsOfTypeAll(const Type& type) {
    std::vector<Object*> out;
    for (Asset* a : LoadedAssets())
        if (type.IsAssignableFrom(TypeOfObject(*a))) out.push_back(a);
    // Without a current host there are no scene components to search, and only assets are
    // returned.
    if (type.IsComponent() && Host::CurrentOrNull())
        for (Component* c : FindAllComponents(true))
            if (type.IsAssignableFrom(TypeOfObject(*c))) out.push_back(c);
    return out;
}

void Resources::UnloadAsset(Asset* asset) {
    Store& s = S();
    // Compares addresses only, so null or an asset that is not in the store is ignored.
    auto it =
        std::find_if(s.assets.begin(), s.assets.end(), [asset](const auto& a) { return a.get() == asset; });
    if (it == s.assets.end()) return;
    if (!asset->path.empty()) s.byPath.erase(asset->path);
    // Moved out before the entry is erased, so the asset is destroyed on return, when neither list
    // mentions it any more.
    std::unique_ptr<Asset> doomed = std::move(*it);
    s.assets.erase(it);
}

void Resources::UnloadAll() {
    Store& s = S();
    // All asset pointers handed out earlier are invalid after this call. An asset created by a
    // destructor on the way goes into the fresh list and stays loaded.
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
    // Checked relative to the streaming folder, so "../Data/x" is refused although it would still
    // lie inside the root.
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
    // Forgets the earlier search, so going back to an empty root looks at the folders afresh.
    S().foundRoot.reset();
}

std::filesystem::path Resources::Root() {
    Store& s = S();
    // A root that was set wins and is not checked for existence. Otherwise the first call searches
    // and keeps the result, even when it is the last-resort path, so a folder created later goes
    // unnoticed until a setter clears it.
    if (!s.root.empty()) return s.root;
    if (!s.foundRoot) s.foundRoot = FindDefaultRoot(ExecutableDir()).value_or(ExecutableDir() / "resources");
    return *s.foundRoot;
}

std::vector<std::filesystem::path> Resources::RootCandidates(const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> out;
    std::filesystem::path dir = executableDir;
    // Covers the executable's folder and up to three parents: "/a/b/c/bin" gives resources folders
    // under "/a/b/c/bin", "/a/b/c", "/a/b" and "/a".
    for (int level = 0; level < 4 && !dir.empty(); ++level) {
        out.push_back(dir / "resources");
        // The filesystem root is its own parent, so without this stop "/resources" would be listed
        // repeatedly.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    const std::filesystem::path& fallback = S().fallbackRoot;
    // Goes last, so a folder near the executable is preferred, and is left out if it is already
    // listed.
    if (!fallback.empty() && std::find(out.begin(), out.end(), fallback) == out.end())
        out.push_back(fallback);
    return out;
}

std::optional<std::filesystem::path> Resources::FindDefaultRoot(const std::filesystem::path& executableDir) {
    // A candidate that cannot be examined counts as absent instead of raising an exception.
    std::error_code ec;
    for (const auto& candidate : RootCandidates(executableDir))
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    return std::nullopt;
}

void Resources::SetFallbackRoot(std::filesystem::path root) {
    S().fallbackRoot = std::move(root);
    // The remembered root may have come from the old fallback, so it has to be searched for again.
    S().foundRoot.reset();
}

std::filesystem::path Resources::FallbackRoot() {
    return S().fallbackRoot;
}

std::filesystem::path Resources::ExecutableDir() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the current folder is used. If that
    // fails too, the path is empty and RootCandidates offers just the fallback.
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
// The one-argument Load passes this type, which ReadAsset takes to mean that the file itself must
// name what to make.
REFLECT_TYPE(Engine::Asset, "Engine.Asset", Engine::Object) {
    assembly("Engine");
    kind(Platform::Reflection::TypeFlags::SettingsAsset);
}
