/*
 * Follows a warning panel from its delayed appearance to its destruction. A routine waits a second
 * and sets "Show" on the animator of the panel held in a static reference; OnClose sets "Close"
 * and destroys the panel's object about a second later. The other tests cover an animator
 * destroyed before the panel closes and a warning with no panel at all.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/media/AnimatorController.h"
#include "foundation/extensions/EnvironmentChecker.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/FixedSlot.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Tools::Extensions::EnvironmentChecker;
using Pelnor::Tools::Extensions::EnvironmentCheckerBehaviour;

namespace {

// A panel whose controller declares the two triggers and keeps them set (no transitions).
EnvironmentCheckerBehaviour& MakePanel(TestHost& host) {
    auto* controller = Engine::AnimatorController::Create("Warning");
    // A single state without transitions: nothing consumes a trigger, so IsTriggerSet can still
    // see it after time has advanced.
    controller->AddState("Hidden", nullptr);
    controller->AddTrigger("Show");
    controller->AddTrigger("Close");
    auto& object = host.Spawn("Warning");
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.SetRuntimeAnimatorController(controller);
    auto& panel = object.AddComponent<EnvironmentCheckerBehaviour>();
    panel.animator = &animator;
    return panel;
}

TEST(EnvironmentChecker, WarningShowsAfterASecondAndClosesAway) {
    TestHost host;
    auto& panel = MakePanel(host);
    EnvironmentChecker::environmentCheckerBehaviour = &panel;
    host.StartRoutine(EnvironmentChecker::DisplayWarning());
    // 0.9 seconds lies just before the one-second mark, and the further 0.2 carries the clock past
    // it.
    host.Advance(0.9);
    EXPECT_FALSE(panel.animator->IsTriggerSet("Show"));
    host.Advance(0.2);
    EXPECT_TRUE(panel.animator->IsTriggerSet("Show"));

    // Refers to the object and not the panel, so its life can still be asked about after
    // destruction.
    const Engine::Ref<Engine::SceneObject> object = panel.sceneObject();
    panel.OnClose();
    EXPECT_TRUE(panel.animator->IsTriggerSet("Close"));
    host.Advance(0.9);
    EXPECT_TRUE(Engine::IsAlive(object));
    host.Advance(0.2);
    EXPECT_FALSE(Engine::IsAlive(object));
    // The static reference reads as null once its panel is destroyed, so no stale panel remains
    // reachable.
    EXPECT_EQ(EnvironmentChecker::environmentCheckerBehaviour.get(), nullptr);
}

// Made where the last one was.
class RecycledAnimator : public FixedSlot<Engine::Animator> {};

TEST(EnvironmentChecker, ClosingAfterItsAnimatorWentTriggersNoOtherAnimator) {
    TestHost host;
    auto& panel = MakePanel(host);
    auto* own = &host.Spawn("PanelAnimator").AddComponent<RecycledAnimator>();
    // Kept purely as a number to compare with; it is not dereferenced after the animator is
    // destroyed.
    const void* address = own;
    panel.animator = own;
    // Destroyed at once, so the place is free for the next RecycledAnimator.
    Engine::DestroyImmediate(own->sceneObject());

    auto* controller = Engine::AnimatorController::Create("Other");
    controller->AddState("Idle", nullptr);
    controller->AddTrigger("Close");
    auto& other = host.Spawn("Other").AddComponent<RecycledAnimator>();
    // Without the same address, the test would pass even if the panel held a plain pointer.
    ASSERT_EQ(static_cast<const void*>(&other), address) << "the new animator sits where the old one was";
    other.SetRuntimeAnimatorController(controller);

    // The panel must notice that its own animator is gone, although a live one now occupies that
    // address.
    panel.OnClose();
    EXPECT_FALSE(other.IsTriggerSet("Close"));
    Engine::DestroyImmediate(other.sceneObject());
}

TEST(EnvironmentChecker, WithoutAPanelTheWarningIsLogged) {
    TestHost host;
    LogCapture log;
    // Clears the static reference, so the routine takes its logging path after the same one-second
    // wait.
    EnvironmentChecker::environmentCheckerBehaviour = nullptr;
    host.StartRoutine(EnvironmentChecker::DisplayWarning());
    host.Advance(1.1);
    EXPECT_TRUE(log.Contains("no warning panel", Engine::EngineLogType::Error));
}

}  // namespace
