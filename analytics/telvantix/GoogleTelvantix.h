// The event client bound to the cloud publisher: batches go to the "user_event" topic and the
// user-property record to "user_property". With no key configured (the shipped default) it
// publishes nothing: it says so once and drops events instead of letting them pile up.
// Main thread.
#pragma once
#include "analytics/telvantix/TelvantixClient.h"

namespace Pelnor::Services::Analytics {

class GoogleTelvantix final : public TelvantixClient {
public:
    static inline const std::string NAME = "GoogleTelvantix";

    // Ready once the publisher holds a token; always when publishing is off, so the hub does
    // not hold events that will never leave.
    bool IsReady() const override;
    std::string Name() const override { return NAME; }
    std::string DATASTORE() const override { return "GoogleTelvantixDataStore"; }
    void Init(AnalyticsConfigTemplate* config) override;
    void OnServicesManagerInitialized() override;

protected:
    Platform::Task<bool> SendFinalEvents(const Batch& list, bool flushing) override;
    void SendAllUserProperties(const AnalyticsParameters& properties) override;
    bool TransportReady() override;
    bool PublishingEnabled() const override;
};

}  // namespace Pelnor::Services::Analytics
