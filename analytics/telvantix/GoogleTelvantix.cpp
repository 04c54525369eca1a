#include "analytics/telvantix/GoogleTelvantix.h"

#include "analytics/pubsub/PubSubWrapper.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"

namespace Pelnor::Services::Analytics {

using Cloud::Sdk::Google::PubSubWrapper;
using ExternalServices::Analytics::AnalyticsCenter;
using ExternalServices::Analytics::GoogleTelvantixConfig;

bool GoogleTelvantix::IsReady() const {
    if (!PubSubWrapper::Enabled()) return true;
    return PubSubWrapper::IsReady();
}

bool GoogleTelvantix::TransportReady() {
    return PubSubWrapper::Enabled() && PubSubWrapper::IsReady();
}

bool GoogleTelvantix::PublishingEnabled() const {
    return PubSubWrapper::Enabled();
}

void GoogleTelvantix::Init(AnalyticsConfigTemplate* config) {
    PubSubWrapper::Init();
    TelvantixClient::Init(config);
    if (auto* settings = dynamic_cast<GoogleTelvantixConfig*>(config))
        debugLogEvents = settings->debugLogEvents;
    FlushInitCallBacks();
}

void GoogleTelvantix::OnServicesManagerInitialized() {
    // This client sends no start-up event of its own; it only waits for the attribution provider.
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    if (auto* hub = manager ? manager->GetService<AnalyticsCenter>() : nullptr)
        hub->RegisterProvidersInitCallBack("Adjust", [] {});
}

Platform::Task<bool> GoogleTelvantix::SendFinalEvents(const Batch& list, bool flushing) {
    if (!PubSubWrapper::Enabled()) return Platform::Task<>::FromResult(false);
    return PubSubWrapper::SendEvents(list, flushing, GenerateEventsLogs(list));
}

void GoogleTelvantix::SendAllUserProperties(const AnalyticsParameters& properties) {
    // A lost push is made good by the next one: every push carries the whole record.
    if (!PubSubWrapper::Enabled() || !PubSubWrapper::IsReady()) return;
    PubSubWrapper::SetUserProperty(properties, GenerateUserPropLogs());
}

}  // namespace Pelnor::Services::Analytics
