// The game's visual feedback (the sword-hit effect, the home screen's blossom) and the sword-hit
// vibration. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"

class FeedbackController : public Engine::Behaviour {
public:
    static Engine::HostRef<FeedbackController> Instance;

    void InstantiateSingleton();

    // Shows both parts of the effect (each hides itself when done) and vibrates ImpactMedium.
    void SwordHitEffect();
    void DisplayBlossomParticles();
    void HideBlossomParticles();
    // Each attack calls it; it does nothing.
    void LightRumble() {}

    // Stage data.
    Engine::Ref<Engine::SceneObject> swordHitEffect, swordHitEffect2;
    Engine::Ref<Engine::SceneObject> blossomParticles;
};
