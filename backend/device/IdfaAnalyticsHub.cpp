/*
 * Turns the consent events' text pairs into the hub's parameter map and passes them on, like the
 * user properties, through whichever HubLinks are current at the moment of the call.
 */
#include "backend/device/IdfaAnalyticsHub.h"

#include "backend/device/HubLinks.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::IDFA {

using Services::ExternalServices::HubLinks;

namespace {
struct Adapter : Engine::Object {
    IdfaAnalyticsHub adapter;
};
}  // namespace

void IdfaAnalyticsHub::SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) {
    HubLinks::Parameters map;
    for (const auto& [name, text] : parameters) map.Set(name, Platform::Value::From(text));
    HubLinks::Current().SendGamePlayEvent(key, value, map);
}

void IdfaAnalyticsHub::SetUserProperty(const std::string& key, const std::string& value) {
    HubLinks::Current().SetUserProperty(key, value);
}

IdfaAnalytics* IdfaAnalyticsHub::FromRegistry() {
    auto* manager = ServicesManager::ServicesManager::Instance();
    // The registry's own state is checked before HasHub, so nothing looks for a hub before the
    // services are made.
    if (!manager || !manager->IsInstantiated()) return nullptr;
    if (!HubLinks::Current().HasHub()) return nullptr;
    return &Engine::HostLocal<Adapter>::Get().adapter;
}

}  // namespace Pelnor::IDFA
