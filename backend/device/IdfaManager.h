// The advertising identifier and the user's ad-tracking answer: an asynchronous service of the
// services manager. The first launch asks the platform through the bridge, records the answer in
// the data cache ("IDFA_CONSENT_ANSWERED") and reports it to analytics; later launches find the
// recorded answer and finish inside Init. OnInitialized is raised once per Init, always SUCCESS.
// A platform silent for the bridge's time-out ends initialisation without an answer: nothing is
// recorded, its answer is recorded and reported when it comes, and a launch that got none asks
// again.
//
//   auto* idfa = ServicesManager::Instance()->GetService<IdfaManager>();
//   std::string id = idfa->GetIdfa();     // at once: memory or the data cache, "" when unknown
//
// Main thread.
#pragma once
#include <memory>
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
    // Records and reports the answer, and ends initialisation unless the time-out did.
    void OnConsentAnswered(USER_CONSENT consent, bool initialisationEnded);
    IdfaAnalytics* Analytics();

    Engine::Ref<IdfaInternalManager> _instanceIdfaManager;
    IdfaAnalytics* _analyticsCenter = nullptr;
    // Answers that come after the service is gone see it through this.
    std::shared_ptr<char> lifetime = std::make_shared<char>();
};

}  // namespace Pelnor::IDFA
