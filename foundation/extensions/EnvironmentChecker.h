// The warning panel about the environment the build runs against: DisplayWarning shows it a second
// after it starts (the panel's animator gets "Show"), and the panel's close button plays "Close"
// and removes the panel a second later. The panel must be set in environmentCheckerBehaviour
// first; without one the warning is logged as an error and nothing shows. Main thread.
//
//   EnvironmentChecker::environmentCheckerBehaviour = panel;
//   host.StartRoutine(EnvironmentChecker::DisplayWarning());
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"

namespace Pelnor::Tools::Extensions {

class EnvironmentCheckerBehaviour : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;  // stage data

    // For the panel's close button.
    void OnClose();
};

class EnvironmentChecker {
public:
    static Engine::HostRef<EnvironmentCheckerBehaviour> environmentCheckerBehaviour;

    // Waits one second of real time, then fires "Show" on the panel's animator.
    static Engine::Routine DisplayWarning();
};

}  // namespace Pelnor::Tools::Extensions
