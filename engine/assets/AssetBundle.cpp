#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/Debug.h"
#include "platform/core/MainThread.h"

namespace Engine {

namespace {
// Bundle and asset names come from callers: only plain relative names are looked up.
bool PlainRelative(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void AssetBundleRequest::OnCompleted(std::function<void(AssetBundleRequest&)> handler) {
    if (!handler) return;
    if (done) {
        handler(*this);
        return;
    }
    handlers.push_back(std::move(handler));
}

void AssetBundleRequest::Complete(Asset* loaded) {
    done = true;
    result = Ref<Asset>(loaded);
    auto list = std::move(handlers);
    handlers.clear();
    for (auto& h : list) h(*this);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& folder) {
    std::error_code ec;
    if (!PlainRelative(folder) || !std::filesystem::is_directory(Resources::Root() / folder, ec)) {
        Debug::LogError("AssetBundle: no bundle at '" + folder + "'");
        return nullptr;
    }
    std::string name = std::filesystem::path(folder).filename().string();
    return std::shared_ptr<AssetBundle>(new AssetBundle(folder, name));
}

bool AssetBundle::Contains(const std::string& assetName) const {
    if (!PlainRelative(assetName)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::Root() / folderPath / (assetName + ".json"), ec);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    auto root = Resources::Root() / folderPath;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), root, ec);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Asset* AssetBundle::LoadAsset(const std::string& assetName, const Platform::Reflection::Type& type) const {
    if (!Contains(assetName)) return nullptr;
    return Resources::Load(folderPath + "/" + assetName, type);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(
    const std::string& assetName, const Platform::Reflection::Type& type) const {
    auto request = std::make_shared<AssetBundleRequest>();
    std::string path = folderPath + "/" + assetName;
    bool present = Contains(assetName);
    Platform::MainThread::Post([request, path, present, &type] {
        request->Complete(present ? Resources::Load(path, type) : nullptr);
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!unloadAllLoadedObjects) return;
    const std::string prefix = folderPath + "/";
    for (Asset* a : Resources::LoadedAssets())
        if (a->resourcePath().rfind(prefix, 0) == 0) Resources::UnloadAsset(a);
}

}  // namespace Engine
