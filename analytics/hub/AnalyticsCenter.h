// The analytics hub: the one road for events, user properties and purchases. A synchronous
// service of the services manager; every caller gets it with
//   ServicesManager::Instance()->GetService<AnalyticsCenter>().
// Init makes one object of each provider of the registration table and starts those that have
// a settings entry; a provider whose own Init throws is logged and left unstarted (so never
// ready), and the others still start. SendEvent normalises the event once (key form, reserved
// names, the occurrence counter, the current menu, mode and level, a fresh "id") and hands each
// named provider its own copy: before SendEvent returns when the hub and that provider are ready,
// else from a queue per provider, in sending order, as soon as it is. Reset keeps those queues:
// they go to the providers of the same names that a later Init makes. Each queue (and the queue
// of work waiting for Init) holds at most MaxWaiting items; an overflow drops the oldest and says
// how many in one warning per burst. A provider that throws is logged; the others still get the
// event. Nothing blocks the caller.
// Threads: SendEvent, SetUserProperty and SendTransaction may be called from any thread; a call
// from another thread is handed to the main thread as a whole (its task completes once it ran
// there), so providers hear every call on the main thread. Everything else is main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/hub/AnalyticsParameters.h"
#include "analytics/hub/IAnalyticsProvider.h"
#include "platform/async/Task.h"
#include "services/registry/IService.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsCenter : public Pelnor::ServicesManager::IService {
public:
    using Providers = std::vector<std::string>;
    using ProviderFactory = std::function<std::unique_ptr<IAnalyticsProvider>()>;
    static constexpr size_t MaxWaiting = 10000;

    AnalyticsCenter();
    ~AnalyticsCenter() override;
    AnalyticsCenter(const AnalyticsCenter&) = delete;
    AnalyticsCenter& operator=(const AnalyticsCenter&) = delete;

    Pelnor::ServicesManager::ServiceStatus Init() override;
    void Reset() override;

    // `parameters` is normalised in place (then gets "id"); more than 64 keys is an
    // ArgumentException before anything changed.
    void SendEvent(const std::string& key, const Providers& providers, float value,
                   AnalyticsParameters& parameters);
    void SendEvent(const std::string& key, const Providers& providers, float value,
                   AnalyticsParameters&& parameters = {});
    void SendGamePlayEvent(const std::string& key, float value, AnalyticsParameters& parameters);
    void SendGamePlayEvent(const std::string& key, float value, AnalyticsParameters&& parameters = {});
    void SendUAEvent(const std::string& key, float value, AnalyticsParameters&& parameters = {});

    // An empty list means the gameplay providers (with a warning). The task completes once the
    // property is handed to the dispatch.
    Platform::Task<> SetUserProperty(const std::string& key, const std::string& value,
                                     Providers providers = {});
    Platform::Task<> SetUserProperty(const std::string& key, const char* value, Providers providers = {});
    Platform::Task<> SetUserProperty(const std::string& key, bool value, Providers providers = {});
    Platform::Task<> SetUserProperty(const std::string& key, int32_t value, Providers providers = {});
    Platform::Task<> SetUserProperty(const std::string& key, float value, Providers providers = {});

    // To every provider of the settings; an empty transaction id gets one made like the event id.
    Platform::Task<> SendTransaction(const std::string& productId, const std::string& currencyCode,
                                     int32_t quantity, double unitPrice, const std::string& transactionId,
                                     const std::string& receipt, const std::string& signature,
                                     const std::string& otherInfos);

    void RegisterProvidersInitCallBack(const std::string& providerName, std::function<void()> callback);

    static Providers GetGamePlayProviders();
    static Providers GetGamePlayProviders(const std::string& name);  // without `name`
    static Providers GetUAProviders();
    static Providers GetAllProviders();

    // "Start_Game" -> "start game": underscores become blanks and the text is lower-cased, when it
    // has an underscore or an ASCII capital; false (and `out` untouched) otherwise.
    static bool HarmonizeString(std::string_view text, std::string& out);

    // The providers Init makes, in order (the registration table unless replaced).
    static std::vector<ProviderFactory> RegisteredProviders();
    void SetProviderFactories(std::vector<ProviderFactory> factories) {
        providerFactories = std::move(factories);
    }
    // The provider of exactly that name, or null (before Init too).
    IAnalyticsProvider* GetProvider(const std::string& name) const;
    // Hands everything waiting for that provider to it now, ready or not, in order: for a
    // provider that keeps what it is given (the event client stores it at quit).
    void DeliverWaiting(const std::string& providerName);
    bool IsInitialized() const { return _isInit; }

    // The round and menu in progress, written by the event catalogue.
    std::string lastModeNameStarted;
    int32_t lastLevelStarted = -1;
    std::string lastOpenedMenuName;

private:
    using Call = std::function<void(IAnalyticsProvider&)>;
    struct Delivery {
        std::string key;
        float value = 0;
        AnalyticsParameters parameters;
        Call call;  // a property or a purchase; an event when empty
    };
    struct Slot {
        std::string name;
        std::unique_ptr<IAnalyticsProvider> provider;
        std::deque<Delivery> waiting;
        size_t dropped = 0;  // since the last warning
    };
    struct Orphaned {  // what waited for a provider when the hub was reset
        std::deque<Delivery> waiting;
        size_t dropped = 0;
    };
    struct Held {
        std::string key;
        float value = 0;
        AnalyticsParameters parameters;
        Providers providers;
        std::function<void()> call;  // work other than an event
    };

    void Normalise(AnalyticsParameters& parameters);
    void Complete(const std::string& key, float value, AnalyticsParameters& parameters,
                  const Providers& providers);
    void Dispatch(Slot& slot, Delivery&& delivery);
    void Deliver(Slot& slot, Delivery& delivery);
    void DeliverEvent(Slot& slot, const std::string& key, float value, AnalyticsParameters& parameters);
    // Runs a provider's call; what it throws is logged, never passed on.
    template <class Work>
    void Guarded(Slot& slot, const std::string& key, Work&& work);
    void Hold(Held&& held);
    // Runs `call` on the main thread; the task completes once the task it gives there does.
    Platform::Task<> OnMainThread(std::function<Platform::Task<>()> call);
    // Runs `work` now when initialised, else at Init; the task completes once it ran.
    Platform::Task<> WhenInitialised(const std::string& what, std::function<void()> work);
    template <class V>
    Platform::Task<> SetProperty(const std::string& key, V value, Providers providers);
    Slot* Find(const std::string& name);
    // Moves what waits in the slots to `orphans`, for the providers a later Init makes.
    void KeepWaiting();
    void Flush();
    bool Waiting() const;
    void EnsurePump();
    friend struct AnalyticsPump;

    std::vector<ProviderFactory> providerFactories;
    std::vector<std::unique_ptr<Slot>> slots;  // in the order made
    std::unordered_map<std::string, Slot*> _providers;
    std::unordered_map<std::string, Orphaned> orphans;  // by provider name
    bool providersMade = false;
    bool _isInit = false;
    std::deque<Held> held;  // waiting for Init
    size_t heldDropped = 0;
    bool pumping = false;
    std::string counterKey;       // scratch: "event_occurence_" + key
    AnalyticsParameters scratch;  // the copy handed to a ready provider
    bool scratchInUse = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
