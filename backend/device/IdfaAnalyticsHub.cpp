#include "backend/device/IdfaAnalyticsHub.h"

#include <memory>

#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::IDFA {

using Services::ExternalServices::Analytics::AnalyticsParameters;

namespace {
struct Adapter : Engine::Object {
    std::unique_ptr<IdfaAnalyticsHub> adapter;
    IdfaAnalyticsHub::AnalyticsCenter* over = nullptr;
};
}  // namespace

void IdfaAnalyticsHub::SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) {
    AnalyticsParameters map;
    for (const auto& [name, text] : parameters) map.Set(name, Platform::Value::From(text));
    hub->SendGamePlayEvent(key, value, map);
}

void IdfaAnalyticsHub::SetUserProperty(const std::string& key, const std::string& value) {
    (void)hub->SetUserProperty(key, value);  // handed to the hub's dispatch; nothing to wait for
}

IdfaAnalytics* IdfaAnalyticsHub::FromRegistry() {
    auto* manager = ServicesManager::ServicesManager::Instance();
    if (!manager || !manager->IsInstantiated()) return nullptr;
    AnalyticsCenter* hub = manager->GetService<AnalyticsCenter>();
    if (!hub) return nullptr;
    auto& held = Engine::HostLocal<Adapter>::Get();
    if (held.over != hub) {
        held.adapter = std::make_unique<IdfaAnalyticsHub>(*hub);
        held.over = hub;
    }
    return held.adapter.get();
}

}  // namespace Pelnor::IDFA
