/*
 * Looks up services through one cache struct per host, so a repeated request costs a pointer test
 * instead of a registry search. Each public getter picks its field of the cache and hands it to
 * Cached, which does the lookup and the storing.
 */
#include "game/analytics/ServicesManagerGettersGenerated.h"

#include "engine/core/HostLocal.h"

namespace Pelnor::ServicesManager::ServicesManagerGettersGenerated {

namespace {

struct Cache : Engine::Object {
    Pelnor::IDFA::IdfaManager* _IdfaManager = nullptr;
    Pelnor::Services::ExternalServices::Location::DeviceLocationManager* _DeviceLocationManager = nullptr;
    Pelnor::Attribution::AttributionManager* _AttributionManager = nullptr;
    Pelnor::RemoteSettings::PelnorRemoteSettings* _PelnorRemoteSettings = nullptr;
    Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter* _AnalyticsCenter = nullptr;
};

// T is deduced from the field, so the field's type decides which service is requested. The field
// comes by reference because the answer has to be stored in the cache itself, not in a copy.
template <class T>
T* Cached(T*& field, ServicesManager& manager) {
    // Once the field is filled, the manager argument is no longer consulted.
    if (!field) field = manager.GetService<T>();
    return field;
}

}  // namespace

Pelnor::IDFA::IdfaManager* GetIdfaManager(ServicesManager& manager) {
    return Cached(Engine::HostLocal<Cache>::Get()._IdfaManager, manager);
}

Pelnor::Services::ExternalServices::Location::DeviceLocationManager* GetDeviceLocationManager(
    ServicesManager& manager) {
    return Cached(Engine::HostLocal<Cache>::Get()._DeviceLocationManager, manager);
}

Pelnor::Attribution::AttributionManager* GetAttributionManager(ServicesManager& manager) {
    return Cached(Engine::HostLocal<Cache>::Get()._AttributionManager, manager);
}

Pelnor::RemoteSettings::PelnorRemoteSettings* GetPelnorRemoteSettings(ServicesManager& manager) {
    return Cached(Engine::HostLocal<Cache>::Get()._PelnorRemoteSettings, manager);
}

Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter* GetAnalyticsCenter(ServicesManager& manager) {
    return Cached(Engine::HostLocal<Cache>::Get()._AnalyticsCenter, manager);
}

}  // namespace Pelnor::ServicesManager::ServicesManagerGettersGenerated
