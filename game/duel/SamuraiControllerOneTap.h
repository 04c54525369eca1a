// One duellist on screen: a template per fighter kind (display name, pictures, animator, label
// template), copied by the round controller for the left and the right player. It plays the
// poses, records when its player tapped, and owns the floating reaction-time label, which is
// destroyed with it. Main thread only.
#pragma once
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/media/Animator.h"
#include "game/duel/TimeCanvas.h"

class SamuraiControllerOneTap : public Engine::Behaviour {
    ENGINE_CLONEABLE(SamuraiControllerOneTap)
public:
    SamuraiControllerOneTap() = default;
    SamuraiControllerOneTap(const SamuraiControllerOneTap& other);

    // The start state of a round: no attack yet, at `position`, label hidden, idle pose.
    void PrepareSamurai(Engine::Vector3 position);
    // A tap during "go": records the scaled clock and reports the tap to the round controller.
    // A second tap in the same round replaces the first one's time.
    void Attack();
    // Shows the reaction time (attack time minus `tapTime`), or a dash when it did not tap.
    void DisplayTime(float tapTime, bool leftPlayer);

    void SteadyAnimation();
    void AttackAnimation();
    void DieAnimation();
    void MissAnimation();  // also the miss sound

    // Animation events of the fighter's clips.
    void HitEffect();
    void HideTime();

    float AttackTime() const { return attackTime; }
    const std::string& Name() const { return displayName; }
    const std::shared_ptr<Engine::Sprite>& getSpriteSquare() const { return spriteSquare; }
    const std::shared_ptr<Engine::Sprite>& getSpritePortrait() const { return spritePortrait; }
    bool AlreadyAttacked() const { return alreadyAttacked; }
    TimeCanvas* Label() const { return timeCanvas.get(); }
    Engine::Animator* GetAnimator() const { return animator.get(); }

    // Template data. The display name is kept apart from the engine object's own name.
    std::string displayName;
    std::shared_ptr<Engine::Sprite> spriteSquare;    // avatar on the pick screen's button
    std::shared_ptr<Engine::Sprite> spritePortrait;  // the player's preview on the pick screen
    Engine::Ref<Engine::Transform> graphicsParent;   // its world x places the label
    Engine::Ref<TimeCanvas> timeCanvasTemplate;

    // Where the label goes relative to the fighter when it is made, in world units.
    static constexpr Engine::Vector3 kLabelOffset{-96.0f, 5.34f, 0.0f};

protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(graphicsParent); }

private:
    void IdleAnimation();
    void PlayPose(const char* state);

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<TimeCanvas> timeCanvas;
    float attackTime = std::numeric_limits<float>::infinity();
    bool alreadyAttacked = false;
};
