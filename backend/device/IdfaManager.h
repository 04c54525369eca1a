// The advertising identifier and the user's ad-tracking answer: an asynchronous service of the
// services manager. The first launch asks the platform through the bridge, records the answer in
// the data cache ("IDFA_CONSENT_ANSWERED") and reports it to analytics; later launches find the
// recorded answer and finish inside Init. OnInitialized is raised once per Init, always SUCCESS.
//
//   auto* idfa = ServicesManager::Instance()->GetService<IdfaManager>();
//   std::string id = idfa->GetIdfa();     // at once: memory or the data cache, "" when unknown
//
// Main thread.
#pragma once
#include <string>

#include "backend/device/IdfaInternalManager.h"
#include "services/registry/IServiceAsync.h"

namespace Pelnor::IDFA {

class IdfaAnalytics;

class IdfaManager : public Pelnor::ServicesManager::IServiceAsync {
public:
    static inline const std::string CONSENT_KEY = "IDFA_CONSENT_ANSWERED";

    IdfaManager();

    Pelnor::ServicesManager::ServiceStatus Init() override;
    void Reset() override {}

    std::string GetIdfa();
    USER_CONSENT GetUserConsent();
    // Asks the platform when no answer is known (or `force`), after the "idfa consent show"
    // event; otherwise answers the current consent at once.
    void AskUserConsentIfNeeded(ConsentCallback callback, bool force);

private:
    void OnConsentAnswered(USER_CONSENT consent);
    IdfaAnalytics* Analytics();

    Engine::Ref<IdfaInternalManager> _instanceIdfaManager;
    IdfaAnalytics* _analyticsCenter = nullptr;
};

}  // namespace Pelnor::IDFA
