/*
 * Asks the platform for the advertising identifier and turns its reply into a consent value, while
 * a timer runs beside the request. AskUserConsent wraps the caller's callback so that it runs
 * once, RequestAnswer starts the timer and the request, and HandleAnswer stores the identifier in
 * memory and in the data cache before it passes the consent on. GetIdfa reads those two places
 * back.
 */
#include "backend/device/IdfaInternalManager.h"

#include <utility>

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSONString.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"

namespace Pelnor::IDFA {

using Services::DevTools::Cache::DataCache;

namespace {

struct BridgeState : Engine::Object {
    std::string idfa;  // the identifier in memory, "" until known
};

// The platform's one answer to a request.
struct PendingAnswer {
    // Set by the first reply that is handled. The timer reads it to decide whether to report a
    // time-out, and a second reply is dropped on it. A time-out leaves it false, so a late reply
    // still gets through.
    bool answered = false;
};

}  // namespace

std::string ToString(USER_CONSENT consent) {
    switch (consent) {
        case USER_CONSENT::NotSubmitted:
            return "NotSubmitted";
        case USER_CONSENT::NotDetermined:
            return "NotDetermined";
        case USER_CONSENT::Restricted:
            return "Restricted";
        case USER_CONSENT::Denied:
            return "Denied";
        case USER_CONSENT::Authorized:
            return "Authorized";
    }
    // Reached only by a number that is no member of the enum: 7 gives "7".
    return std::to_string(static_cast<int32_t>(consent));
}

// The signature is the base class's (an override).
void IdfaEditorBridge::AskUserConsent(
    ConsentCallback callback) {  // NOLINT(performance-unnecessary-value-param)
    Engine::Debug::Log("[IDFA] Asking developer... He said YES!");
    if (callback) callback(GetUserConsent());
}

void IdfaAndroidBridge::AskUserConsent(ConsentCallback callback) {
    // The callback's one call: the answer, or the time-out when that comes first.
    auto once = std::make_shared<ConsentCallback>(std::move(callback));
    auto call = [once](USER_CONSENT consent) {
        // The exchange empties the shared callback before it runs, so whichever of reply and
        // time-out comes second finds null and calls nothing.
        if (ConsentCallback first = std::exchange(*once, nullptr)) first(consent);
    };
    RequestAnswer(call, [call] { call(USER_CONSENT::NotDetermined); });
}

std::string IdfaAndroidBridge::GetIdfa() {
    auto& state = Engine::HostLocal<BridgeState>::Get();
    if (state.idfa.empty()) {
        using Libs::JSON::JSONNode;
        // An empty text from the cache leaves the memory copy empty, so the next call reads the
        // cache again.
        state.idfa = JSONNode::ToText(DataCache::GetValue(
            CONSENT_CACHE_KEY, Libs::JSON::JSONNodePtr(std::make_shared<Libs::JSON::JSONString>(""))));
    }
    return state.idfa;
}

void IdfaAndroidBridge::RequestAnswer(ConsentCallback answer, std::function<void()> onTimeout) {
    auto pending = std::make_shared<PendingAnswer>();
    // The coroutine lambda takes its state as parameters and captures nothing: parameters are
    // copied into the coroutine's frame, while captures would be gone with the temporary lambda
    // once the wait begins.
    StartRoutine(
        [](std::shared_ptr<PendingAnswer> waiting, std::function<void()> timeout) -> Engine::Routine {
            co_yield Engine::WaitForSecondsRealtime{AnswerTimeoutSeconds};
            if (!waiting->answered && timeout) timeout();
        }(pending, std::move(onTimeout)));
    Engine::Ref<IdfaAndroidBridge> self(this);
    auto settle = [pending, self, answer = std::move(answer)](const std::string& id, bool tracking,
                                                              const std::string& error) {
        // A reply that comes after the bridge is gone is dropped here and stores nothing.
        if (pending->answered || !self) return;
        pending->answered = true;
        HandleAnswer(id, tracking, error, answer);
    };
    // The answer is handled on a later main-thread pass, as a phone delivers it, whichever
    // thread gave it.
    auto deliver = [settle](std::string id, bool tracking, std::string error) {
        Platform::MainThread::Post([settle, id = std::move(id), tracking, error = std::move(error)] {
            settle(id, tracking, error);
        });
    };
    const bool taken = Platform::Device::Identity::RequestAdvertisingIdentifierAsync(
        [deliver](const std::string& id, bool tracking, const std::string& error) {
            deliver(id, tracking, error);
        });
    // A refusal takes the same path as a reply: it is posted, it counts as answered, and its error
    // text makes the consent NotDetermined.
    if (!taken) deliver("", false, "The advertising identifier request was refused");
}

void IdfaAndroidBridge::HandleAnswer(const std::string& id, bool trackingEnabled, const std::string& error,
                                     const ConsentCallback& callback) {
    Engine::HostLocal<BridgeState>::Get().idfa = id;
    DataCache::CacheValue(CONSENT_CACHE_KEY,
                          Libs::JSON::JSONNodePtr(std::make_shared<Libs::JSON::JSONString>(id)));
    // The error is tested first, so the tracking flag counts only in a reply without one: an error
    // with tracking on gives NotDetermined, no error with tracking off gives Denied.
    const USER_CONSENT consent = !error.empty()    ? USER_CONSENT::NotDetermined
                                 : trackingEnabled ? USER_CONSENT::Authorized
                                                   : USER_CONSENT::Denied;
    if (callback) callback(consent);
}

}  // namespace Pelnor::IDFA

REFLECT_ENUM(Pelnor::IDFA::USER_CONSENT, "Pelnor.IDFA.USER_CONSENT") {
    value("NotSubmitted", Pelnor::IDFA::USER_CONSENT::NotSubmitted);
    value("NotDetermined", Pelnor::IDFA::USER_CONSENT::NotDetermined);
    value("Restricted", Pelnor::IDFA::USER_CONSENT::Restricted);
    value("Denied", Pelnor::IDFA::USER_CONSENT::Denied);
    value("Authorized", Pelnor::IDFA::USER_CONSENT::Authorized);
}
REFLECT_TYPE(Pelnor::IDFA::IdfaInternalManager, "Pelnor.IDFA.IdfaInternalManager", Engine::Behaviour) {}
