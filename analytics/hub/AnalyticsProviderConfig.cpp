/*
 * Loads the analytics settings once and brings their list into a fixed shape: at most one entry
 * per known settings kind, sorted by name. Instance() loads or creates the asset, caches it and
 * then runs SetupConfiguration, which rebuilds the list from existing entries, loaded objects or
 * new defaults.
 */
#include "analytics/hub/AnalyticsProviderConfig.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {

Engine::Ref<AnalyticsProviderConfig> _instance;

// The settings kinds the SDK defines, in place of a scan of its modules.
const std::vector<const Platform::Reflection::Type*>& SettingsKinds() {
    using Platform::Reflection::TypeOf;
    // A new settings kind must be added here too: SetupConfiguration keeps only entries of these
    // kinds, so one left out is dropped from the rebuilt list.
    static const std::vector<const Platform::Reflection::Type*> kinds{
        &TypeOf<AdjustAnalyticsConfig>(),   &TypeOf<FacebookAnalyticsConfig>(),
        &TypeOf<GameAnalyticsConfig>(),     &TypeOf<GoogleTelvantixConfig>(),
        &TypeOf<FirebaseAnalyticsConfig>(), &TypeOf<TenjinAnalyticsConfig>(),
        &TypeOf<WebGLAnalyticsConfig>(),    &TypeOf<EditorAnalyticsProviderConfiguration>(),
    };
    return kinds;
}

// Compares descriptor addresses, so an object of a derived kind does not match its base; null
// matches nothing.
bool IsExactly(const Engine::Object* object, const Platform::Reflection::Type& type) {
    return object && &Platform::Reflection::TypeOfObject(*object) == &type;
}

}  // namespace

AnalyticsProviderConfig* AnalyticsProviderConfig::Instance() {
    if (_instance) return _instance.get();
    auto* loaded = Engine::Resources::Load<AnalyticsProviderConfig>(std::string(filePath) + "/" + fileName);
    if (!loaded) loaded = Engine::Resources::CreateInstance<AnalyticsProviderConfig>();
    // Cached before the setup runs, so a nested call to Instance() would get this object rather
    // than load again.
    _instance = loaded;
    if (loaded) loaded->SetupConfiguration();
    return loaded;
}

// For each kind the first match wins: an entry already in the list, then an object in memory, then
// a new one with its constructor's defaults. With two Adjust entries the first stays and the
// second is dropped.
void AnalyticsProviderConfig::SetupConfiguration() {
    std::vector<Engine::Ref<AnalyticsConfigTemplate>> rebuilt;
    rebuilt.reserve(16);
    for (const auto* kind : SettingsKinds()) {
        AnalyticsConfigTemplate* chosen = nullptr;
        for (const auto& entry : configurations)
            if (IsExactly(entry.get(), *kind)) {
                chosen = entry.get();
                break;
            }
        if (!chosen)
            for (auto* object : Engine::Resources::FindObjectsOfTypeAll(*kind))
                if (IsExactly(object, *kind)) {
                    chosen = dynamic_cast<AnalyticsConfigTemplate*>(object);
                    break;
                }
        if (!chosen)
            chosen = dynamic_cast<AnalyticsConfigTemplate*>(Engine::Resources::CreateInstance(*kind));
        if (chosen) rebuilt.emplace_back(chosen);
    }
    // The comparison is by character code, so the default names give Adjust, EditorProvider,
    // Facebook, Firebase and so on. Nulls were left out above, so the dereference holds; entries
    // with equal names may come out in either order.
    std::sort(rebuilt.begin(), rebuilt.end(),
              [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    configurations = std::move(rebuilt);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics

REFLECT_TYPE(Pelnor::Services::ExternalServices::Analytics::AnalyticsProviderConfig,
             "Pelnor.Services.ExternalServices.Analytics.AnalyticsProviderConfig", Engine::Asset) {
    field("configurations", &Self::configurations);
}
