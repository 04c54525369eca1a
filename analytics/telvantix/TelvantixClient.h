// The event pipeline's client logic, shared by every transport: an analytics provider of the hub
// that renames the keys it reserves, adds the mandatory block of every event (user, session, A/B
// group, play times), batches events for 5 s of real time (at once on a loss of focus), keeps the
// user record and its properties, and counts purchases. What is sent is in the client's stored
// record by the end of the frame it was sent in (one store write per frame at most), and leaves
// it only when the transport says the service acknowledged it: until then it is kept (in order,
// at most MaxKeptEvents events), so a failed publish, a quit or a crash sends it again later. At
// quit the client also takes what the hub still holds for it, so that goes at the next start too.
// A subclass supplies the transport.
//
//   class MyClient : public TelvantixClient { ... SendFinalEvents / SendAllUserProperties ... };
//
// Main thread only; the queue and the common record are guarded by locks all the same.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/IAnalyticsProvider.h"
#include "analytics/telvantix/CommonTelvantixDataStore.h"
#include "analytics/telvantix/Keys.h"
#include "analytics/telvantix/SpecificTelvantixDataStore.h"
#include "platform/async/Task.h"

namespace Pelnor::Services::Analytics {

class TelvantixClient : public ExternalServices::Analytics::IAnalyticsProvider {
public:
    using AnalyticsParameters = ExternalServices::Analytics::AnalyticsParameters;
    using AnalyticsConfigTemplate = ExternalServices::Analytics::AnalyticsConfigTemplate;
    using Event = Cloud::Sdk::Google::PubSubEvent;
    using Batch = std::vector<Event>;

    static inline const std::string COMMON_DATASTORE = "CommonTelvantixDataStore";
    static constexpr double BatchSeconds = 5.0;
    static constexpr int64_t SessionRenewSeconds = 600;
    static constexpr size_t MaxKeptEvents = 10000;
    // How long a quit waits for the last batches to be acknowledged; what is left goes next run.
    static constexpr int64_t QuitSendWaitMs = 2000;
    static constexpr int64_t RetryDelayMs = 1000;
    static constexpr int64_t MaxRetryDelayMs = 30000;

    TelvantixClient();
    ~TelvantixClient() override;

    void Init(AnalyticsConfigTemplate* config) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt,
                         const std::string& signature, const std::string& otherInfos) override;
    using IAnalyticsProvider::SetUserProperty;
    void SetUserProperty(const std::string& name, int32_t value) override;
    void SetUserProperty(const std::string& name, float value) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserProperty(const std::string& name, bool value) override;
    // A property with no value (none, as opposed to an empty text): stores nothing, pushes the
    // record.
    void PushUserProperties(const std::string& name);

    // Sends the queued events at once (and the property record) when a batch timer runs.
    void FlushBatching();
    virtual std::string DATASTORE() const = 0;
    virtual void OnServicesManagerInitialized();

    // The common record's user id, or none before it is loaded.
    static std::optional<std::string> GetUserId();
    // The current session id (32 hexadecimal digits).
    static std::string SessionId();
    static std::shared_ptr<CommonTelvantixDataStore> CommonDataStore();

    std::shared_ptr<SpecificTelvantixDataStore> DataStore() const { return dataStore; }
    // Events waiting for the batch timer, and events released to the service and waiting for its
    // acknowledgement.
    size_t QueuedEvents() const;
    size_t KeptEvents() const;

    // Diagnostic labels (none unless debugLogEvents).
    std::optional<std::string> GenerateEventsLogs(const Batch& list) const;
    std::optional<std::string> GenerateUserPropLogs() const;
    AnalyticsParameters GenerateUserPropPayload();

protected:
    // Hands one batch to the transport; the task completes with true once the service
    // acknowledged every event of it.
    virtual Platform::Task<bool> SendFinalEvents(const Batch& list, bool flushing) = 0;
    virtual void SendAllUserProperties(const AnalyticsParameters& properties) = 0;
    // Whether the transport can send at the moment; false keeps batches waiting.
    virtual bool TransportReady() { return IsReady(); }
    // False when the transport can never send (nothing configured): events are then dropped.
    virtual bool PublishingEnabled() const { return true; }

    void SaveDataStoreState();

    std::shared_ptr<SpecificTelvantixDataStore> dataStore;
    bool debugLogEvents = false;
    ExternalServices::Analytics::AnalyticsCenter* _analyticsCenter = nullptr;

private:
    template <class V>
    void StoreProperty(const std::string& name, const V& value);
    void CheckForEventLockedKeysAndFormat(std::string& key, AnalyticsParameters& parameters);
    void OnAppFocusChanged(bool focus);
    void OnQuit();
    // Hands what the hub holds for this client to it (at quit, ready or not).
    void TakeFromHub();
    void StartBatchTimer();
    void OnBatchTimer();
    // Stores the events sent since the last store (with the batch waiting for its timer); then
    // at most MaxKeptEvents stay, the oldest not on their way dropped first.
    void StoreQueue();
    // Every stored event may go now.
    void Release();
    // Events waiting for the batch timer (under the queue lock).
    size_t QueuedCount() const;
    void SendKept(bool flushing);
    // Sends the oldest released batch unless one is on its way; OnSent handles the answer.
    void PumpKept();
    void OnSent(const Platform::Task<bool>& send);
    void RetryLater(int64_t milliseconds);
    // `t`: the pause-aware clock now.
    float GetAndUpdateTotalPlayTime(float t);
    // The record is saved at the end of the frame.
    void MarkDirty() { dirty = true; }

    // The shared block of the events and what it was made from; made again when any changes.
    struct ContextInputs {
        std::string abTestName, abGroupName, appSlug, userId, idfa, deviceId, sessionId, appVersion;
        int32_t sessions = -1;
    };
    const std::shared_ptr<const Cloud::Sdk::Google::PubSubEventContext>& EventContext(
        const CommonTelvantixDataStore& common, const std::string& sessionId);
    ContextInputs contextInputs;
    std::shared_ptr<const Cloud::Sdk::Google::PubSubEventContext> eventContext;

    mutable std::mutex queueLock;
    Batch _eventsList;  // sent since the last store (the rest of the queue is stored)
    bool _isBatching = false;
    float _previousSessionTime = 0;
    bool dirty = false;      // the record changed since it was last saved
    int32_t frameHook = -1;  // the host's end-of-frame hook that saves it
    size_t released = 0;     // kept batches that may be sent, from the front
    bool flushNext = false;  // the next send is a focus-loss flush
    bool inFlight = false;   // the front batch is being sent
    bool retryScheduled = false;
    int64_t retryWait = RetryDelayMs;
    std::optional<Platform::Task<bool>> sending;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Pelnor::Services::Analytics
