// Settings assets and files shipped with the game, read from the resources folder.
//
// An asset is `<root>/<path>.json`: an object whose keys name the asset's registered fields (its
// own and its base classes'). Unknown keys are ignored and missing keys keep the field's default;
// a field whose value does not fit keeps its default and logs an error; a file that is not valid
// JSON logs an error and loads nothing. A field holding another asset is {"$asset": "Other/Path"};
// an object of a polymorphic field names its concrete type with "$type" (the full type name);
// the file itself may name its asset type the same way. Vectors are {"x":..,"y":..} or [x, y],
// colours {"r":..,"g":..,"b":..,"a":..} or [r, g, b, a], enums their member name or number.
// Loaded assets are kept: the same path gives the same object until UnloadAsset or UnloadAll.
//
// The root is the folder set with SetRoot, else the first folder of RootCandidates that exists: a
// `resources` folder beside the executable or in one of its parent folders, then the fallback (the
// source tree's `resources`, recorded when the build was configured, so a build folder anywhere
// finds it); else `<executable dir>/resources`, which a program should refuse to start from.
// Streaming assets are plain files under `<root>/StreamingAssets`, read by their full name.
// Paths are relative: absolute paths and ".." are refused with an error. Main thread only.
//
//   auto* tags = Engine::Resources::Load<ConsoleTagEnablerObject>("Console/ConsoleTagEnablerObject");
//   auto* fresh = Engine::Resources::CreateInstance<ConsoleTagEnablerObject>();
//   std::optional<std::string> csv = Engine::Resources::LoadText("Data/table");   // table.txt, .json, ...
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "platform/reflection/Type.h"

namespace Engine {

class Resources {
public:
    // The asset at `path` as T, or null when there is none or it is no T.
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, Platform::Reflection::TypeOf<T>()));
    }
    // The asset at `path` as `type` (the file's "$type" may name a subclass).
    static Asset* Load(const std::string& path, const Platform::Reflection::Type& type);
    // The asset at `path`, of the type its file names with "$type".
    static Asset* Load(const std::string& path);
    // The asset held in a JSON text that came from elsewhere than the resources folder (an asset
    // bundle's file), read as a file would be; `label` ("bundle/name") names it and its errors.
    // A new asset on each call, kept and listed like a made one, without a resources path.
    static Asset* LoadFromText(const std::string& label, const std::string& text,
                               const Platform::Reflection::Type& type);

    // A new asset of the type with its defaults, kept and listed like a loaded one.
    template <class T>
    static T* CreateInstance() {
        return dynamic_cast<T*>(CreateInstance(Platform::Reflection::TypeOf<T>()));
    }
    static Asset* CreateInstance(const Platform::Reflection::Type& type);

    // Every live asset of the type (loaded or made, in that order), then the type's live scene
    // components (inactive ones too) when it is a component type.
    template <class T>
    static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        for (Asset* a : LoadedAssets())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        if constexpr (std::is_base_of_v<Component, T>)
            if (Host::CurrentOrNull())
                for (T* c : FindObjectsOfType<T>(true)) out.push_back(c);
        return out;
    }
    static std::vector<Object*> FindObjectsOfTypeAll(const Platform::Reflection::Type& type);
    static std::vector<Asset*> LoadedAssets();

    // Destroys one asset (references to it as Ref<T> read null); UnloadAll destroys every asset.
    static void UnloadAsset(Asset* asset);
    static void UnloadAll();

    // A text or binary resource: `<root>/<path>` when it names a file, else the first of
    // `<path>.txt`, `.json`, `.bytes`, `.csv`, `.xml`. Nothing when there is none.
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);

    static std::filesystem::path StreamingAssetsPath();
    static std::optional<std::string> ReadStreamingText(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadStreamingBytes(const std::string& path);

    // The resources root; an empty path goes back to finding it next to the executable.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // The folders looked at for the root from an executable's folder, in order (see above).
    static std::vector<std::filesystem::path> RootCandidates(const std::filesystem::path& executableDir);
    // The first of them that exists, or nothing.
    static std::optional<std::filesystem::path> FindDefaultRoot(const std::filesystem::path& executableDir);
    // The folder looked at after those near the executable; empty for none.
    static void SetFallbackRoot(std::filesystem::path root);
    static std::filesystem::path FallbackRoot();
    // The running program's folder.
    static std::filesystem::path ExecutableDir();

private:
    static Asset* ReadAsset(const std::string& label, const std::string& name, const std::string& key,
                            const std::string& text, const Platform::Reflection::Type& type);
};

}  // namespace Engine
