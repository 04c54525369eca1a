/*
 * Raises a single number through three places in turn: the attribution layer, the data cache and
 * the analytics hub. Init makes the layer and, when it is affected, loads the cached number and
 * starts the layer. SetConversionValue asks the layer for a higher number and then stores and
 * reports what the layer answers. The controller is handed in separately and supplies the expiry
 * check and the version, so it has to be set before a change can go through.
 */
#include "analytics/attribution/AttributionManager.h"

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/CatalogueSupport.h"
#include "foundation/logging/KernixLog.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Attribution {

using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::DevTools::Cache::TIME_UNIT;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsParameters;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;
using Pelnor::ServicesManager::ServiceStatus;

AttributionManager::AttributionManager()
    : AttributionManager([] { return std::make_unique<Native::EditorAttribution>(); }) {}

AttributionManager::AttributionManager(LayerFactory factory) : makeLayer(std::move(factory)) {}

ServiceStatus AttributionManager::Init() {
    _nativeAttribution = makeLayer();
    if (!_nativeAttribution || !_nativeAttribution->IsAffected()) return ServiceStatus::SUCCESS;
    // A missing or null cache entry counts as 0, so on a first run any value of 1 or more is a
    // rise.
    auto stored = DataCache::GetValue(conversionValueCacheKey);
    _conversionValue = stored && !stored.IsNull() ? stored.AsInt() : 0;
    _nativeAttribution->Init();
    return ServiceStatus::SUCCESS;
}

void AttributionManager::Reset() {
    DataCache::RemoveOne(conversionValueCacheKey);
}

void AttributionManager::SetConversionValue(int32_t value) {
    if (!_nativeAttribution || !_nativeAttribution->IsAffected()) return;
    if (!_conversionValueController) {
        // The formula's expiry and version come from the controller: without one nothing is known.
        KernixLog::LogWarning(
            KernixLog::LogSource::Analytics,
            "The conversion value cannot change before a conversion-value controller is set.");
        return;
    }
    // An equal value is no rise: with 5 in force, 3 and 5 stop here and 6 goes on.
    if (_conversionValueController->HasExpired() || _conversionValue >= value) return;
    const int32_t inForce = _nativeAttribution->SetConversionValue(value);
    // The layer's answer decides, not the request: asking for 6 with 5 in force and getting 5 back
    // leaves the cache and the hub untouched.
    if (inForce == _conversionValue) return;
    _conversionValue = inForce;
    // Cached before the hub is looked up, so the value is kept even when there is no hub to report
    // to.
    DataCache::CacheValue(conversionValueCacheKey, Pelnor::Libs::JSON::JSONNodePtr(inForce), -1,
                          TIME_UNIT::Milliseconds, false);
    AnalyticsCenter* hub = Pelnor::Services::ExternalServices::Analytics::Catalogue::FindHub();
    if (!hub) return;
    hub->SendGamePlayEvent(
        "conversion value update", 1,
        AnalyticsParameters{{"conversion value", Platform::Value::From(inForce)},
                            {"formula", Platform::Value::From(formulaNaming)},
                            {"version", Platform::Value::From(_conversionValueController->Version())}});
    const auto providers = AnalyticsCenter::GetGamePlayProviders();
    hub->SetUserProperty("conversion value", inForce, providers);
    hub->SetUserProperty("conv value version", formulaNaming, providers);
}

}  // namespace Pelnor::Attribution

REFLECT_TYPE(Pelnor::Attribution::AttributionManager, "Pelnor.Attribution.AttributionManager",
             Pelnor::ServicesManager::IService) {}
