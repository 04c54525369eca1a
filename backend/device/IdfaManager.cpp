/*
 * Runs the start-up of the identifier service and finds the analytics it reports to. Init either
 * finishes at once or hands two callbacks to the bridge's RequestAnswer and returns IN_PROGRESS;
 * an answer then goes through OnConsentAnswered, which caches and reports it. The two callbacks
 * share one flag, so that OnInitialized is raised once between them.
 */
#include "backend/device/IdfaManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "backend/device/IdfaAnalytics.h"
#include "backend/device/IdfaAnalyticsHub.h"
#include "engine/core/HostLocal.h"
#include "foundation/json/JSONNumber.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"

namespace Pelnor::IDFA {

using Pelnor::ServicesManager::ServiceStatus;
using Services::DevTools::Cache::DataCache;

namespace {
struct AnalyticsFinder : Engine::Object {
    // There are two kinds of empty: no optional means SetFinder was never called, while an
    // optional that holds an empty function means analytics was switched off on purpose, and Find
    // gives null.
    std::optional<std::function<IdfaAnalytics*()>> find;  // none: the registry's hub
};
}  // namespace

IdfaAnalytics* IdfaAnalytics::Find() {
    if (!Engine::Host::CurrentOrNull()) return nullptr;
    auto* finder = Engine::HostLocal<AnalyticsFinder>::Find();
    if (!finder || !finder->find) return IdfaAnalyticsHub::FromRegistry();
    return *finder->find ? (*finder->find)() : nullptr;
}

void IdfaAnalytics::SetFinder(std::function<IdfaAnalytics*()> finder) {
    Engine::HostLocal<AnalyticsFinder>::Get().find = std::move(finder);
}

IdfaManager::IdfaManager() : _instanceIdfaManager(SceneSingleton<IdfaInternalManager>::Instance()) {}

ServiceStatus IdfaManager::Init() {
    IdfaInternalManager* bridge = _instanceIdfaManager.get();
    if (bridge) bridge->InitNative();
    if (!DataCache::HasDataKey(CONSENT_KEY)) {
        // An identifier already known means that nothing is asked: the skip is reported, no
        // consent is recorded, and initialisation ends below.
        if (GetIdfa().empty()) {
            if (bridge) {
                auto ended = std::make_shared<bool>(false);  // OnInitialized was raised
                // The callbacks capture a raw `this` that may be gone when they run, so they test
                // this weak pointer before they touch it.
                std::weak_ptr<char> alive = lifetime;
                bridge->RequestAnswer(
                    [this, alive, ended](USER_CONSENT consent) {
                        // The exchange passes on the old value: false when the answer comes first,
                        // so OnConsentAnswered raises OnInitialized, and true after a time-out, so
                        // the answer is only recorded and reported.
                        if (!alive.expired()) OnConsentAnswered(consent, std::exchange(*ended, true));
                    },
                    // A silent platform ends initialisation without an answer: none is recorded,
                    // so its late answer, or the next launch, still gives one.
                    [this, alive, ended] {
                        if (alive.expired() || std::exchange(*ended, true)) return;
                        OnInitialized.Invoke(this, ServiceStatus::SUCCESS);
                    });
                return ServiceStatus::IN_PROGRESS;
            }
            // No bridge (the application is quitting): nothing to ask.
        } else if (IdfaAnalytics* analytics = Analytics())
            analytics->SendGamePlayEvent("idfa consent skipped", 1,
                                         {{"consent", ToString(USER_CONSENT::NotSubmitted)}});
    }
    OnInitialized.Invoke(this, ServiceStatus::SUCCESS);
    return ServiceStatus::SUCCESS;
}

void IdfaManager::OnConsentAnswered(USER_CONSENT consent, bool initialisationEnded) {
    // The consent is stored as its number, so Authorized becomes 3 and NotDetermined 0. Any stored
    // value, whichever it is, makes later Init calls skip the question.
    DataCache::CacheValue(CONSENT_KEY, Libs::JSON::JSONNodePtr(std::make_shared<Libs::JSON::JSONNumber>(
                                           static_cast<double>(static_cast<int32_t>(consent)))));
    if (IdfaAnalytics* analytics = Analytics()) {
        analytics->SendGamePlayEvent("idfa consent response", 1, {{"consent", ToString(consent)}});
        analytics->SetUserProperty("idfa consent", ToString(consent));
    }
    if (!initialisationEnded) OnInitialized.Invoke(this, ServiceStatus::SUCCESS);
}

std::string IdfaManager::GetIdfa() {
    IdfaInternalManager* bridge = _instanceIdfaManager.get();
    return bridge ? bridge->GetIdfa() : std::string();
}

USER_CONSENT IdfaManager::GetUserConsent() {
    IdfaInternalManager* bridge = _instanceIdfaManager.get();
    return bridge ? bridge->GetUserConsent() : USER_CONSENT::NotSubmitted;
}

void IdfaManager::AskUserConsentIfNeeded(ConsentCallback callback, bool force) {
    IdfaAnalytics* analytics = Analytics();
    const USER_CONSENT current = GetUserConsent();
    IdfaInternalManager* bridge = _instanceIdfaManager.get();
    // Without a bridge even `force` asks nothing, and the callback gets NotSubmitted at once.
    if ((current == USER_CONSENT::NotDetermined || force) && bridge) {
        if (analytics) analytics->SendGamePlayEvent("idfa consent show", 1, {});
        bridge->AskUserConsent(std::move(callback));
        // The callback was moved into the bridge, so the call below must not be reached.
        return;
    }
    if (callback) callback(current);
}

IdfaAnalytics* IdfaManager::Analytics() {
    // Only a found hub is remembered. After a null the next call looks again, so a hub registered
    // later is still picked up.
    if (!_analyticsCenter) _analyticsCenter = IdfaAnalytics::Find();
    return _analyticsCenter;
}

}  // namespace Pelnor::IDFA

REFLECT_TYPE(Pelnor::IDFA::IdfaManager, "Pelnor.IDFA.IdfaManager", Pelnor::ServicesManager::IServiceAsync) {}
