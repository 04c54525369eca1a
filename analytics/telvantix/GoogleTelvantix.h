// The event client bound to the cloud publisher: batches go to the "user_event" topic and the
// user-property record to "user_property". With no key configured (the shipped default) it
// publishes nothing: it says so once and drops events instead of letting them pile up.
//
// A property push made while the publisher is not ready (or whose post fails) is kept and sent
// once it is, every kept push in one request, oldest first; pushes still unsent at quit are
// stored and sent at the next start. Events the service refuses for good are kept aside in the
// data cache under REFUSED_EVENTS (the newest MaxRefusedKept, each with the service's answer) and
// never sent again, so one bad event cannot hold up the others. Main thread.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/telvantix/TelvantixClient.h"
#include "engine/routines/Routine.h"

namespace Pelnor::Services::Analytics {

class GoogleTelvantix final : public TelvantixClient {
public:
    static inline const std::string NAME = "GoogleTelvantix";
    // Data-cache keys: the refused events as [message text, answer] pairs, and the property
    // messages a quit left unsent.
    static inline const std::string REFUSED_EVENTS = "GoogleTelvantixRefusedEvents";
    static inline const std::string PENDING_USER_PROPERTIES = "GoogleTelvantixPendingUserProperties";
    static constexpr size_t MaxRefusedKept = 1000;
    // Each push carries the whole record, so past this many the oldest are superseded anyway.
    static constexpr size_t MaxPendingPushes = 100;
    static constexpr int64_t PushRetryDelayMs = 250;
    static constexpr int64_t MaxPushRetryDelayMs = 30000;

    GoogleTelvantix();
    ~GoogleTelvantix() override;

    // Ready once the publisher holds a token; always when publishing is off, so the hub does
    // not hold events that will never leave.
    bool IsReady() const override;
    std::string Name() const override { return NAME; }
    std::string DATASTORE() const override { return "GoogleTelvantixDataStore"; }
    void Init(AnalyticsConfigTemplate* config) override;
    void OnServicesManagerInitialized() override;

    // Property pushes not yet acknowledged.
    size_t PendingPropertyPushes() const { return pendingPushes.size(); }
    // The kept refused events: (message text, the service's answer), oldest first.
    static std::vector<std::pair<std::string, std::string>> RefusedEvents();

protected:
    Platform::Task<bool> SendFinalEvents(const Batch& list, bool flushing) override;
    void SendAllUserProperties(const AnalyticsParameters& properties) override;
    bool TransportReady() override;
    bool PublishingEnabled() const override;

private:
    static Platform::Task<bool> KeepingRefused(Platform::Task<bool> send,
                                               std::shared_ptr<Cloud::Sdk::Google::PubSubSendResult> result,
                                               std::shared_ptr<bool> alive);
    static void KeepRefused(const std::vector<Cloud::Sdk::Google::PubSubRefusal>& refused);
    // Starts sending the kept pushes unless that runs already.
    void PumpPushes();
    // Sends every kept push in one request until none is left: at once when the publisher is
    // ready, else after a short wait; after a failure it waits longer each time.
    static Engine::Routine PushKept(GoogleTelvantix* self, std::shared_ptr<bool> token);
    void StorePushes();

    std::deque<std::string> pendingPushes;  // property messages, oldest first
    bool pumpingPushes = false;
    bool pushing = false;       // the front ones are on their way
    bool pushesStored = false;  // the store holds pushes of an earlier run or quit
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Pelnor::Services::Analytics
