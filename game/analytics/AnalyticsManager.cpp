/*
 * Reports the start and end of a run to HyperCasualGameEvents and fetches the AnalyticsCenter
 * service once services are ready. Awake takes the service at once or leaves Encapsulate as a
 * callback for later, while the start event goes out in both cases without waiting for it.
 */
#include "game/analytics/AnalyticsManager.h"

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/HyperCasualGameEvents.h"
#include "engine/core/SceneObject.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"

using Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter;
using Pelnor::Services::ExternalServices::Analytics::COMPLETION_STATUS;
using Pelnor::Services::ExternalServices::Analytics::HyperCasualGameEvents;
using Pelnor::ServicesManager::ServicesManager;
using Pelnor::ServicesManager::ServicesManagerEvents;

AnalyticsManager& AnalyticsManager::CreateInStage() {
    return Engine::SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

void AnalyticsManager::Awake() {
    auto* manager = ServicesManager::Instance();
    // A missing manager is treated like one still initializing: both wait for
    // OnServicesInitialized.
    if (manager && manager->IsInitialized())
        Encapsulate();
    else
        ServicesManagerEvents::OnServicesInitialized +=
            ServicesManagerEvents::Callback(this, &AnalyticsManager::Encapsulate);
    HyperCasualGameEvents::StartGame("NORMAL", 1);
}

void AnalyticsManager::Encapsulate() {
    // Without a manager instance the pointer keeps its earlier value, null at first, so readers of
    // analyticsCenter() must expect null.
    if (auto* manager = ServicesManager::Instance())
        _analyticsCenter = manager->GetService<AnalyticsCenter>();
}

void AnalyticsManager::OnApplicationQuit() {
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 1, "NONE", 1);
}

REFLECT_TYPE(AnalyticsManager, "AnalyticsManager", Engine::Behaviour) {}
