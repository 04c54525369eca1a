// A bundle of assets loaded as one: a folder of asset files (the same JSON format as settings
// assets) under the resources root, e.g. "Bundles/fighters". Assets load by name, at once or at
// the next frame. Main thread only.
//
//   auto bundle = Engine::AssetBundle::LoadFromFile("Bundles/fighters");
//   if (bundle && bundle->Contains("ronin")) auto* a = bundle->LoadAsset<FighterData>("ronin");
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace Engine {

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

class AssetBundle {
public:
    // The bundle in that resources folder, or null (logged) when there is none.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& folder);

    const std::string& name() const { return bundleName; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // The asset as `type`, or null when it is missing or of another type.
    Asset* LoadAsset(const std::string& assetName, const Platform::Reflection::Type& type) const;
    template <class T>
    T* LoadAsset(const std::string& assetName) const {
        return dynamic_cast<T*>(LoadAsset(assetName, Platform::Reflection::TypeOf<T>()));
    }
    // Loads at the next frame (the host's main-thread pass).
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName,
                                                       const Platform::Reflection::Type& type) const;
    // Unloads the bundle's assets when asked.
    void Unload(bool unloadAllLoadedObjects);

private:
    AssetBundle(std::string folder, std::string name)
        : folderPath(std::move(folder)), bundleName(std::move(name)) {}
    std::string folderPath;
    std::string bundleName;
};

}  // namespace Engine
