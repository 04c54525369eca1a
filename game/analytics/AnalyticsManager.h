// The game's analytics hook: each run is reported as one round of "NORMAL", level 1, started when
// the hook's object is created and completed when the application quits. It expects the services
// manager to have created its services first (it joins the game stage after the manager).
// Main thread.
#pragma once
#include "engine/core/Behaviour.h"

namespace Pelnor::Services::ExternalServices::Analytics {
class AnalyticsCenter;
}

class AnalyticsManager : public Engine::Behaviour {
public:
    // Stage data: a new object "AnalyticsManager" holding the hook.
    static AnalyticsManager& CreateInStage();

    void Encapsulate();
    Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter* analyticsCenter() const {
        return _analyticsCenter;
    }

protected:
    void Awake() override;
    void OnApplicationQuit() override;

private:
    Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter* _analyticsCenter = nullptr;
};
