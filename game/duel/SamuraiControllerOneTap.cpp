/*
 * Carries one fighter through a round. PrepareSamurai resets it, Attack stamps the tap and tells
 * the round controller, and DisplayTime later turns that stamp into the label's text. The poses
 * all go through PlayPose, while events in the clips call back into HitEffect and HideTime. The
 * round, feedback and sound controllers are reached through their instances, and each call is
 * skipped when its controller is absent.
 */
#include "game/duel/SamuraiControllerOneTap.h"

#include "engine/core/Time.h"
#include "engine/media/AnimationEventMethods.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/InstantiateAt.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/SoundController.h"

ENGINE_ANIMATION_EVENT(SamuraiControllerOneTap, HitEffect);
ENGINE_ANIMATION_EVENT(SamuraiControllerOneTap, HideTime);

// A copy is a new fighter: it finds its own animator and makes its own label when it wakes.
SamuraiControllerOneTap::SamuraiControllerOneTap(const SamuraiControllerOneTap& other)
    : Engine::Behaviour(other),
      displayName(other.displayName),
      spriteSquare(other.spriteSquare),
      spritePortrait(other.spritePortrait),
      graphicsParent(other.graphicsParent),
      timeCanvasTemplate(other.timeCanvasTemplate) {}

void SamuraiControllerOneTap::Awake() {
    animator = GetComponent<Engine::Animator>();
    if (TimeCanvas* labelTemplate = timeCanvasTemplate.get()) {
        // The label becomes a sibling of the fighter. A fighter waking at x = 100 gets its label
        // at x = 4; PrepareSamurai moves only the fighter, and the label's x catches up in
        // DisplayTime.
        timeCanvas =
            InstantiateAt(labelTemplate, transform()->parent(), transform()->position() + kLabelOffset);
        if (auto* label = timeCanvas.get()) label->Hide();
    }
}

// The label is an object of its own, so it goes explicitly when its fighter is replaced.
void SamuraiControllerOneTap::OnDestroy() {
    if (auto* label = timeCanvas.get()) Engine::Destroy(label->sceneObject());
}

void SamuraiControllerOneTap::PrepareSamurai(Engine::Vector3 position) {
    // Infinity is later than any real tap, so a fighter who never tapped compares as the slowest.
    attackTime = std::numeric_limits<float>::infinity();
    transform()->SetPosition(position);
    alreadyAttacked = false;
    HideTime();
    IdleAnimation();
}

void SamuraiControllerOneTap::Attack() {
    // The time and the flag are set before the report, so the controller finds this tap if it
    // reads them during RegisterPlayerInput.
    attackTime = Engine::Time::time();
    alreadyAttacked = true;
    if (FeedbackController::Instance) FeedbackController::Instance->LightRumble();
    if (GameControllerOneTap::Instance) GameControllerOneTap::Instance->RegisterPlayerInput();
}

void SamuraiControllerOneTap::DisplayTime(float tapTime, bool leftPlayer) {
    TimeCanvas* label = timeCanvas.get();
    if (!label) return;
    const Engine::Vector3 where = graphicsParent ? graphicsParent->position() : transform()->position();
    // With tapTime 12.0 and a tap at 12.25 the label gets 0.25. Testing the flag keeps the
    // infinite start value from being shown as a time.
    if (alreadyAttacked)
        label->Display(attackTime - tapTime, where, leftPlayer);
    else
        label->DisplayNoInput(where, leftPlayer);
}

void SamuraiControllerOneTap::PlayPose(const char* state) {
    // Without an animator the pose is dropped, but callers carry on, so MissAnimation still plays
    // its sound.
    if (auto* a = animator.get()) a->Play(state, -1, 0.0f);
}

void SamuraiControllerOneTap::IdleAnimation() {
    PlayPose("Idle");
}
void SamuraiControllerOneTap::SteadyAnimation() {
    PlayPose("Steady");
}
void SamuraiControllerOneTap::AttackAnimation() {
    PlayPose("Attack");
}
void SamuraiControllerOneTap::DieAnimation() {
    PlayPose("Die");
}

void SamuraiControllerOneTap::MissAnimation() {
    PlayPose("MissHit");
    if (SoundController::Instance) SoundController::Instance->PlayMissHit();
}

void SamuraiControllerOneTap::HitEffect() {
    if (FeedbackController::Instance) FeedbackController::Instance->SwordHitEffect();
    if (SoundController::Instance) SoundController::Instance->PlaySwordsCollision();
}

void SamuraiControllerOneTap::HideTime() {
    if (auto* label = timeCanvas.get()) label->Hide();
}
