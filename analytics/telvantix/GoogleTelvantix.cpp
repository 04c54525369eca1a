#include "analytics/telvantix/GoogleTelvantix.h"

#include <algorithm>

#include "analytics/pubsub/PubSubWrapper.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "engine/routines/Routine.h"
#include "services/cache/DataCache.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"

namespace Pelnor::Services::Analytics {

using Cache = DevTools::Cache::DataCache;
using Cloud::Sdk::Google::PubSubMessage;
using Cloud::Sdk::Google::PubSubRefusal;
using Cloud::Sdk::Google::PubSubSendResult;
using Cloud::Sdk::Google::PubSubWrapper;
using ExternalServices::Analytics::AnalyticsCenter;
using ExternalServices::Analytics::GoogleTelvantixConfig;
using Refused = std::vector<std::pair<std::string, std::string>>;

GoogleTelvantix::GoogleTelvantix() = default;

GoogleTelvantix::~GoogleTelvantix() {
    *alive = false;
}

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
    if (PublishingEnabled()) {
        // Pushes an earlier run could not deliver go first.
        if (auto stored = Cache::GetObject<std::vector<std::string>>(PENDING_USER_PROPERTIES);
            stored && !stored->empty()) {
            pendingPushes.insert(pendingPushes.begin(), stored->begin(), stored->end());
            pushesStored = true;
            PumpPushes();
        }
        auto token = alive;
        Engine::Host::Current().quittingEvent.Subscribe([this, token] {
            if (*token && (pushesStored || !pendingPushes.empty())) StorePushes();
        });
    }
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
    auto result = std::make_shared<PubSubSendResult>();
    auto send = PubSubWrapper::SendEvents(list, flushing, GenerateEventsLogs(list), result);
    return KeepingRefused(std::move(send), std::move(result), alive);
}

Platform::Task<bool> GoogleTelvantix::KeepingRefused(Platform::Task<bool> send,
                                                     std::shared_ptr<PubSubSendResult> result,
                                                     std::shared_ptr<bool> alive) {
    const bool sent = co_await send;
    // Refused ones are kept even when a later request of the batch failed: they are not sent
    // again with it.
    if (*alive && !result->refused.empty()) KeepRefused(result->refused);
    co_return sent;
}

void GoogleTelvantix::KeepRefused(const std::vector<PubSubRefusal>& refused) {
    Refused kept = RefusedEvents();
    for (const auto& r : refused) kept.emplace_back(r.message.text, r.answer);
    if (kept.size() > MaxRefusedKept) {
        const size_t dropped = kept.size() - MaxRefusedKept;
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(dropped));
        Engine::Debug::LogWarning(NAME + ": " + std::to_string(dropped) +
                                  " refused events were dropped, the oldest first, to keep at most " +
                                  std::to_string(MaxRefusedKept) + ".");
    }
    Cache::SetObject(REFUSED_EVENTS, kept);
}

Refused GoogleTelvantix::RefusedEvents() {
    return Cache::GetObject<Refused>(REFUSED_EVENTS).value_or(Refused{});
}

void GoogleTelvantix::SendAllUserProperties(const AnalyticsParameters& properties) {
    if (!PubSubWrapper::Enabled()) return;
    pendingPushes.push_back(PubSubWrapper::PropertyMessage(properties).text);
    // Never the ones on their way: their acknowledgement removes them from the front.
    while (pendingPushes.size() > MaxPendingPushes && !pushing) pendingPushes.pop_front();
    PumpPushes();
}

void GoogleTelvantix::PumpPushes() {
    if (pumpingPushes || pendingPushes.empty()) return;
    pumpingPushes = true;
    // A routine of the host: it goes with the host, so no wait outlives it.
    Engine::Host::Current().StartRoutine(PushKept(this, alive));
}

Engine::Routine GoogleTelvantix::PushKept(GoogleTelvantix* self, std::shared_ptr<bool> token) {
    int64_t wait = PushRetryDelayMs;
    while (*token && !self->pendingPushes.empty()) {
        // Asking starts a token exchange when none is held or running.
        if (!PubSubWrapper::IsReady()) {
            co_yield Engine::WaitForSecondsRealtime{static_cast<float>(PushRetryDelayMs) / 1000.0f};
            continue;
        }
        std::vector<PubSubMessage> messages;
        for (const std::string& text : self->pendingPushes)
            messages.push_back({text, "the user-property record", {}});
        const size_t count = messages.size();
        self->pushing = true;
        auto push = PubSubWrapper::Publish(PubSubWrapper::PropertyTopicPath, std::move(messages),
                                           self->GenerateUserPropLogs(), false);
        // Polled: a waiting object with a callback inside the yield would be destroyed twice.
        while (!push.IsCompleted()) co_yield Engine::NextFrame{};
        if (!*token) co_return;
        self->pushing = false;
        bool acknowledged = false;
        try {
            acknowledged = push.Result();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(NAME + ": pushing the user properties failed: " + e.what());
        }
        if (!acknowledged) {
            co_yield Engine::WaitForSecondsRealtime{static_cast<float>(wait) / 1000.0f};
            wait = std::min(wait * 2, MaxPushRetryDelayMs);
            continue;
        }
        wait = PushRetryDelayMs;
        auto& pending = self->pendingPushes;
        pending.erase(pending.begin(),
                      pending.begin() + static_cast<std::ptrdiff_t>(std::min(count, pending.size())));
        while (pending.size() > MaxPendingPushes) pending.pop_front();
        if (self->pushesStored) self->StorePushes();  // what an earlier run left has gone
    }
    if (*token) self->pumpingPushes = false;
}

void GoogleTelvantix::StorePushes() {
    // Those on their way are stored too: without their acknowledgement they may not have arrived.
    pushesStored = !pendingPushes.empty();
    if (pushesStored)
        Cache::SetObject(PENDING_USER_PROPERTIES,
                         std::vector<std::string>(pendingPushes.begin(), pendingPushes.end()));
    else
        Cache::DeleteKey(PENDING_USER_PROPERTIES);
}

}  // namespace Pelnor::Services::Analytics
