// Look-ups on a loaded asset bundle that answer whether the bundle holds a name, and hand out
// the asset (or its asynchronous load) when it does.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"

namespace Pelnor::Tools::Extensions::AssetBundleExtensions {

// False with no asset when the bundle lacks `name`; otherwise true, with the asset as T (none when
// it is of another type).
template <class T>
bool TryGetObject(const Engine::AssetBundle& bundle, const std::string& name, T*& asset) {
    asset = nullptr;
    if (!bundle.Contains(name)) return false;
    asset = bundle.LoadAsset<T>(name);
    return true;
}

// False with no request when the bundle lacks `name`; otherwise true and the request.
inline bool TryGetObjectAsync(const Engine::AssetBundle& bundle, const std::string& name,
                              std::shared_ptr<Engine::AssetBundleRequest>& request) {
    request.reset();
    if (!bundle.Contains(name)) return false;
    request = bundle.LoadAssetAsync(name, Platform::Reflection::TypeOf<Engine::Asset>());
    return true;
}

}  // namespace Pelnor::Tools::Extensions::AssetBundleExtensions
