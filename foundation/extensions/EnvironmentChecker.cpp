/*
 * Drives a warning panel through two animator triggers. The routine reaches the panel through a
 * shared static reference, while the close handler works on its own object and needs no such
 * reference.
 */
#include "foundation/extensions/EnvironmentChecker.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"

namespace Pelnor::Tools::Extensions {

Engine::HostRef<EnvironmentCheckerBehaviour> EnvironmentChecker::environmentCheckerBehaviour;

Engine::Routine EnvironmentChecker::DisplayWarning() {
    co_yield Engine::WaitForSecondsRealtime{1.0f};
    // Read after the wait, so a panel assigned during that second is still found.
    EnvironmentCheckerBehaviour* panel = environmentCheckerBehaviour.get();
    if (!panel || !panel->animator) {
        Engine::Debug::LogError(
            "EnvironmentChecker: no warning panel with an animator is set; the warning is not shown.");
        co_return;
    }
    panel->animator->SetTrigger("Show");
}

void EnvironmentCheckerBehaviour::OnClose() {
    if (auto* live = animator.get()) live->SetTrigger("Close");
    // Runs even without an animator, so the panel goes away either way; the delay leaves a second
    // for the closing animation.
    Engine::Destroy(sceneObject(), 1.0f);
}

}  // namespace Pelnor::Tools::Extensions
