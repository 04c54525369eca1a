/*
 * Gives the event catalogue its way to the hub and a parameter merge in which entries already
 * present win.
 */
#include "analytics/hub/CatalogueSupport.h"

#include "analytics/hub/AnalyticsCenter.h"
#include "foundation/logging/KernixLog.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::Services::ExternalServices::Analytics::Catalogue {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;

// Looks the hub up afresh on each call, so a hub registered later is found by the next event. A
// missing manager and a manager without the hub end alike.
AnalyticsCenter* FindHub() {
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    AnalyticsCenter* hub = manager ? manager->GetService<AnalyticsCenter>() : nullptr;
    if (!hub)
        KernixLog::LogError(
            KernixLog::LogSource::Analytics,
            "The analytics hub is not registered with the services manager; the event is dropped.");
    return hub;
}

void AddCustom(AnalyticsParameters& parameters, const AnalyticsParameters* custom) {
    if (!custom) return;
    // With "score" already present, a custom "score" is skipped while a custom "world" is added.
    for (const auto& [key, value] : *custom)
        if (!parameters.ContainsKey(key)) parameters.Add(key, value);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics::Catalogue
