// Base of the SDK's settings assets. The first use of Instance looks for the asset named after the
// type's short name at the root of the resources, then among the assets already loaded, then under
// "KernixData/", and otherwise makes an empty one in memory; then it calls OnInit once. Nothing
// writes these assets on the device. A derived type registers itself with the type registry.
//
//   class WorkspaceSettings : public AssetSingleton<WorkspaceSettings> { void OnInit() override {} };
//   WorkspaceSettings::Instance()->environment;
//
// Main thread (resource loading is).
#pragma once
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "foundation/singletons/IAssetSingleton.h"
#include "platform/reflection/Type.h"

namespace Pelnor::Tools::KernixData {

template <class T>
class AssetSingleton : public Engine::Asset, public IAssetSingleton {
public:
    static T* Instance() {
        if (!_instance) CreateOrFetchAsset();
        return _instance.get();
    }
    // Loads the asset now.
    static void CreateCurrentInstance() { (void)Instance(); }

    static void CreateOrFetchAsset() {
        if (!_instance) {
            const std::string filename = GetFilename();
            const std::string name = filename.substr(0, filename.find('.'));
            T* found = Engine::Resources::Load<T>(name);
            if (!found) {
                std::vector<T*> loaded = Engine::Resources::FindObjectsOfTypeAll<T>();
                if (!loaded.empty()) found = loaded.front();
            }
            if (!found) found = Engine::Resources::Load<T>("KernixData/" + name);
            if (!found) {
                found = Engine::Resources::CreateInstance<T>();
                SaveInstance();
            }
            _instance = found;
        }
        if (T* held = _instance.get()) held->OnInit();
    }

    // Editor-time save hook; assets are never written on the device.
    static void SaveAssets() {}

protected:
    static void SetInstance(T* value) { _instance = Engine::Ref<T>(value); }

private:
    // "<short type name>.asset".
    static std::string GetFilename() {
        const std::string& fullName = Platform::Reflection::TypeOf<T>().FullName();
        return fullName.substr(fullName.rfind('.') + 1) + ".asset";
    }
    static void SaveInstance() {}

    // Reads null once the asset is unloaded; the next use finds it again.
    static inline Engine::Ref<T> _instance;
};

}  // namespace Pelnor::Tools::KernixData
