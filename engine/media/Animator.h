// Runs a controller's state machine on a scene object: per layer the current state and its
// time, triggers, transitions, and the animation events of the clips, which call methods of
// the object's components (see AnimationEventMethods). Everything is inspectable headless;
// the time advances once a frame by the scaled delta time (MediaDriver), except in the frame a
// state was entered, whose events at the start fire at once. After each step the sprite curves
// of every layer's current clip set the sprites of their SpriteRenderers (a higher layer wins
// where two set the same renderer). Main thread only.
//
//   auto& animator = fighter.AddComponent<Engine::Animator>();
//   animator.SetRuntimeAnimatorController(controller);
//   animator.Play("Attack", -1, 0);   // first layer that holds it, from the start
//   if (animator.GetCurrentAnimatorStateInfo(0).IsName("Attack")) ...
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/MediaDriver.h"

namespace Engine {

struct AnimatorStateInfo {
    int32_t fullPathHash = 0;   // of "<layer name>.<state name>"
    int32_t shortNameHash = 0;  // of the state name
    float normalizedTime = 0;   // whole part: loops done; keeps growing past 1
    float length = 0;           // seconds of the state's clip (1 for an empty state)
    float speed = 1;
    bool loop = false;
    // The state's name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 1;
};

class Animator : public Behaviour, public MediaStepper {
    ENGINE_CLONEABLE(Animator)
public:
    Animator() = default;
    Animator(const Animator&) = default;
    ~Animator() override;

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Every layer goes to its default state at time 0; triggers are cleared.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    // When false (the default), enabling the animator again starts over from the default states.
    bool keepAnimatorStateOnDisable() const { return keepState_; }
    void SetKeepAnimatorStateOnDisable(bool value) { keepState_ = value; }

    int32_t layerCount() const;
    std::string GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(std::string_view layerName) const;  // -1 when absent
    bool HasState(int32_t layer, int32_t stateHash) const;

    // Goes to `stateName` on `layer` (-1: the first layer that holds it) at `normalizedTime`;
    // negative infinity keeps the time when the state already plays, else starts it at 0.
    // An unknown state or layer is logged as a warning and changes nothing.
    void Play(std::string_view stateName, int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Puts every layer back to its default state at time 0.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // The clip of the current state (weight 1), or nothing when the state shows none.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
    // The current state's name on `layer`, empty when there is none.
    std::string currentStateName(int32_t layer) const;

    // A set trigger waits until a transition consumes it. Names the controller does not declare
    // are logged as a warning.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    void MediaStep(float deltaTime, float unscaledDeltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int32_t state = -1;
        double time = 0;            // seconds since the state was entered, at its speed
        int32_t enteredFrame = -1;  // not advanced in the frame it was entered
        bool fresh = true;          // events at the start time are still due
        uint32_t generation = 0;    // counts state changes, so an event handler's Play is noticed
    };
    const AnimatorState* StateOf(size_t layer) const;
    double LengthOf(const AnimatorState& state) const;
    void Enter(size_t layer, int32_t state, double time);
    // Fires the events of the layer's state between `from` and `to` (seconds); false when a
    // handler moved the layer to another state.
    bool FireEvents(size_t layer, double from, double to, bool includeFrom);
    bool TryTransition(size_t layer);
    void ApplySprites(size_t layer);

    Ref<RuntimeAnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<std::string> setTriggers_;
    float speed_ = 1;
    bool keepState_ = false;
};

}  // namespace Engine
