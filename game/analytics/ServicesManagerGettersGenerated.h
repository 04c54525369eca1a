// Cached typed getters for the services of the registry: each answers its cached service, else
// asks the manager and keeps the answer (a null answer is asked again next time). The cache lives
// as long as the host. Main thread.
#pragma once
#include "analytics/attribution/AttributionManager.h"
#include "analytics/hub/AnalyticsCenter.h"
#include "backend/device/DeviceLocationManager.h"
#include "backend/device/IdfaManager.h"
#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::ServicesManager::ServicesManagerGettersGenerated {

Pelnor::IDFA::IdfaManager* GetIdfaManager(ServicesManager& manager);
Pelnor::Services::ExternalServices::Location::DeviceLocationManager* GetDeviceLocationManager(
    ServicesManager& manager);
Pelnor::Attribution::AttributionManager* GetAttributionManager(ServicesManager& manager);
Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter* GetAnalyticsCenter(ServicesManager& manager);
Pelnor::RemoteSettings::PelnorRemoteSettings* GetPelnorRemoteSettings(ServicesManager& manager);

}  // namespace Pelnor::ServicesManager::ServicesManagerGettersGenerated
