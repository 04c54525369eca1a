// The state machine an Animator runs: layers of named states, each showing a clip, with
// transitions on a trigger or at an exit time. RuntimeAnimatorController is what an Animator
// holds: an AnimatorController, or an AnimatorOverrideController that swaps its clips.
// Controllers are engine assets owned by the host. Main thread only.
//
//   auto* c = Engine::AnimatorController::Create("Fighter");
//   c->AddState("Idle", idleClip);                 // the first state is the layer's default
//   c->AddState("Attack", attackClip);
//   c->AddTransition("Attack", "Idle", {.hasExitTime = true, .exitTime = 1});
//   c->AddTrigger("Hit");
//   c->AddAnyStateTransition("Die", {.trigger = "Hit"});
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/AnimationClip.h"

namespace Engine {

// Fires when its trigger is set (when it has one) and, with an exit time, once the state's
// normalised time reaches `exitTime`; a transition with neither never fires.
struct AnimatorTransition {
    std::string trigger{};
    bool hasExitTime = false;
    float exitTime = 1;
    std::string destination{};  // filled by AddTransition
};

struct AnimatorState {
    std::string name;
    int32_t nameHash = 0;
    Ref<AnimationClip> motion;  // none: an empty state one second long
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int32_t defaultState = 0;
    std::vector<AnimatorTransition> anyStateTransitions;

    const AnimatorState* Find(std::string_view stateName) const;
    int32_t IndexOf(std::string_view stateName) const;  // -1 when absent
};

class RuntimeAnimatorController : public Object {
public:
    virtual const std::vector<AnimatorControllerLayer>& layers() const = 0;
    virtual const std::vector<std::string>& triggers() const = 0;
    // The clip a state shows: its own, or what an override puts in its place.
    virtual AnimationClip* Resolve(AnimationClip* original) const { return original; }
    // Every distinct clip the states show, in layer and state order, overrides applied.
    std::vector<AnimationClip*> animationClips() const;
    // Every distinct clip of the states as authored, before overrides.
    std::vector<AnimationClip*> originalClips() const;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    static AnimatorController* Create(std::string name);
    explicit AnimatorController(std::string name);

    const std::vector<AnimatorControllerLayer>& layers() const override { return layers_; }
    const std::vector<std::string>& triggers() const override { return triggers_; }

    // A new layer; the controller starts with one, "Base Layer".
    int32_t AddLayer(std::string name);
    // Adds a state to `layer` (the reference stays valid until the next AddState); throws
    // ArgumentException for a name the layer already has or a layer that does not exist.
    AnimatorState& AddState(std::string name, AnimationClip* motion, int32_t layer = 0);
    void SetDefaultState(std::string_view stateName, int32_t layer = 0);
    // From one state of `layer` to another; throws ArgumentException when either is missing.
    void AddTransition(std::string_view from, std::string_view to, AnimatorTransition transition,
                       int32_t layer = 0);
    void AddAnyStateTransition(std::string_view to, AnimatorTransition transition, int32_t layer = 0);
    void AddTrigger(std::string name);

private:
    AnimatorControllerLayer& Layer(int32_t layer);
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<std::string> triggers_;
};

// A stable 32-bit hash of a state or parameter name (CRC-32 of its UTF-8 bytes).
int32_t AnimatorStringToHash(std::string_view name);

}  // namespace Engine
