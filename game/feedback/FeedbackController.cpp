/*
 * Switches stage objects on for a sword hit, and on or off for the blossom, skipping a reference
 * that yields null, and passes the hit on to the haptic handler.
 */
#include "game/feedback/FeedbackController.h"

#include "engine/core/SceneObject.h"
#include "game/duel/Util.h"
#include "game/feedback/FeedbackHapticHandler.h"

Engine::HostRef<FeedbackController> FeedbackController::Instance;

void FeedbackController::InstantiateSingleton() {
    RegisterSingleton(Instance, this, "FeedbackController");
}

void FeedbackController::SwordHitEffect() {
    if (auto* e = swordHitEffect.get()) e->SetActive(true);
    if (auto* e = swordHitEffect2.get()) e->SetActive(true);
    // Not tied to the two effects: the vibration is requested even when neither object is set.
    Pelnor::QXR::FeedbackHaptic::FeedbackHapticHandler::Trigger(
        Pelnor::QXR::FeedbackHaptic::FeedbackHapticType::ImpactMedium);
}

void FeedbackController::DisplayBlossomParticles() {
    if (auto* b = blossomParticles.get()) b->SetActive(true);
}

void FeedbackController::HideBlossomParticles() {
    if (auto* b = blossomParticles.get()) b->SetActive(false);
}
