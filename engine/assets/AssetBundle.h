// A bundle of assets loaded as one, held either
// - in a folder of asset files under the resources root, e.g. "Bundles/fighters" (LoadFromFile), or
// - in an archive, a zip or a tar (plain or gzip-compressed), of the same files the resources
//   folder holds: JSON assets, PNG images and WAV sounds (LoadFromMemory; the download cache
//   gives such bundles). An asset's name is its path in the bundle without the extension.
// Assets load by name, at once or at the next frame. Main thread only, except LoadFromMemory,
// which any thread may call.
//
//   auto bundle = Engine::AssetBundle::LoadFromFile("Bundles/fighters");
//   if (bundle && bundle->Contains("ronin")) auto* a = bundle->LoadAsset<FighterData>("ronin");
//   bundle->Unload(true);   // what was loaded from it goes too
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace Engine {

class AudioClip;
class Texture2D;

class AssetBundleRequest {
public:
    bool isDone() const { return done; }
    float progress() const { return done ? 1.0f : 0.0f; }
    Asset* asset() const { return result.get(); }
    // Called once when the load completes; a handler added afterwards runs at once.
    void OnCompleted(std::function<void(AssetBundleRequest&)> handler);

private:
    friend class AssetBundle;
    void Complete(Asset* loaded);
    bool done = false;
    Ref<Asset> result;
    std::vector<std::function<void(AssetBundleRequest&)>> handlers;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // An archive may hold no more than this many files, unpacking to no more than this many bytes.
    static constexpr size_t MaxEntries = 10000;
    static constexpr int64_t MaxUnpackedBytes = int64_t{512} << 20;

    // The bundle in that resources folder, or null (logged) when there is none.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& folder);
    // The bundle held in archive bytes, named `name`; null, with the reason in `error`, when the
    // bytes are not a whole zip or tar archive or unpack past the bounds above. Every file is
    // read and checked here, so a bundle that loads has no damaged file left to find.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes, std::string name,
                                                       std::string& error);

    const std::string& name() const { return bundleName; }
    // Whether the bundle holds an asset of that name (a JSON asset, a PNG image or a WAV sound).
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // The JSON asset as `type`, or null when it is missing or of another type. Loading a name again
    // gives the same object while it lives.
    Asset* LoadAsset(const std::string& assetName, const Platform::Reflection::Type& type) const;
    template <class T>
    T* LoadAsset(const std::string& assetName) const {
        return dynamic_cast<T*>(LoadAsset(assetName, Platform::Reflection::TypeOf<T>()));
    }
    // The PNG image `assetName`.png as a texture, or null (logged) when it is missing or no PNG.
    std::shared_ptr<Texture2D> LoadTexture(const std::string& assetName) const;
    // The WAV sound `assetName`.wav as a clip, or null (logged) when it is missing or no WAV.
    AudioClip* LoadAudioClip(const std::string& assetName) const;
    // Loads at the next frame (the host's main-thread pass).
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName,
                                                       const Platform::Reflection::Type& type) const;
    // Lets go of the bundle's files: it holds nothing afterwards. With `unloadAllLoadedObjects`
    // every object loaded from it is destroyed as well (its references read null); textures are
    // shared, so the bundle drops its hold and a texture lives on only where someone else keeps it.
    void Unload(bool unloadAllLoadedObjects);

private:
    using Entries = std::map<std::string, std::vector<uint8_t>>;  // path in the archive -> bytes
    AssetBundle(std::string folder, std::string name)
        : folderPath(std::move(folder)), bundleName(std::move(name)) {}

    // The bytes of a file of the bundle (`assetName` + extension), or null.
    const std::vector<uint8_t>* ArchiveFile(const std::string& assetName, const char* extension) const;
    std::optional<std::vector<uint8_t>> FileBytes(const std::string& assetName, const char* extension) const;

    std::string folderPath;  // empty for an archive
    std::string bundleName;
    std::shared_ptr<const Entries> entries;  // an archive's files
    bool unloaded = false;
    // What was loaded from the bundle, for Unload(true).
    mutable std::map<std::string, Ref<Asset>> loadedAssets;
    mutable std::vector<Ref<AudioClip>> loadedClips;
    mutable std::vector<std::shared_ptr<Texture2D>> loadedTextures;
};

}  // namespace Engine
