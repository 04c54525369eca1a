// Analytics' side of the backend's hub links: the reports go to the hub the services registry
// holds, looked up at each report. Installed when the program starts (the libraries are linked
// whole), so the backend below reports to the hub without naming it.
#include "analytics/hub/AnalyticsCenter.h"
#include "backend/device/HubLinks.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {

AnalyticsCenter* RegistryHub() {
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    return manager ? manager->GetService<AnalyticsCenter>() : nullptr;
}

class RegistryHubLinks : public HubLinks {
public:
    bool HasHub() override { return RegistryHub() != nullptr; }

    void SendGamePlayEvent(const std::string& key, float value, Parameters& parameters) override {
        if (auto* hub = RegistryHub()) hub->SendGamePlayEvent(key, value, parameters);
    }

    void SetUserProperty(const std::string& key, const std::string& value) override {
        // Handed to the hub's dispatch; nothing to wait for.
        if (auto* hub = RegistryHub()) (void)hub->SetUserProperty(key, value);
    }
};

[[maybe_unused]] const bool installed = [] {
    HubLinks::Install(std::make_shared<RegistryHubLinks>());
    return true;
}();

}  // namespace

}  // namespace Pelnor::Services::ExternalServices::Analytics
