// Runs another controller's state machine with some of its clips swapped: each original clip
// of the base controller may have an override clip that the states show instead.
// An engine asset owned by the host. Main thread only.
//
//   auto* aoc = Engine::AnimatorOverrideController::Create(baseController);
//   aoc->Set("Attack", heavyAttackClip);      // by the original clip's name
//   animator.SetRuntimeAnimatorController(aoc);
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/media/AnimatorController.h"

namespace Engine {

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    // (original clip, override clip or null)
    using Override = std::pair<AnimationClip*, AnimationClip*>;

    static AnimatorOverrideController* Create(RuntimeAnimatorController* controller = nullptr);
    explicit AnimatorOverrideController(RuntimeAnimatorController* controller);

    RuntimeAnimatorController* runtimeAnimatorController() const { return base_.get(); }
    // A new base drops every override.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    const std::vector<AnimatorControllerLayer>& layers() const override;
    const std::vector<std::string>& triggers() const override;
    AnimationClip* Resolve(AnimationClip* original) const override;

    // The number of distinct original clips of the base.
    int32_t overridesCount() const;
    // Fills `overrides` with one pair per original clip of the base, in the base's order.
    void GetOverrides(std::vector<Override>& overrides) const;
    // Sets the override of each pair's original; pairs whose original is not a clip of the base
    // are ignored, and a null override clears one.
    void ApplyOverrides(const std::vector<Override>& overrides);

    // The override of the first original clip named `originalName` (exact), or null.
    AnimationClip* Get(std::string_view originalName) const;
    AnimationClip* Get(const AnimationClip* original) const;
    // Nothing happens when no original clip has that name.
    void Set(std::string_view originalName, AnimationClip* clip);
    void Set(const AnimationClip* original, AnimationClip* clip);

private:
    struct Entry {
        Ref<AnimationClip> original;
        Ref<AnimationClip> replacement;
    };
    Ref<RuntimeAnimatorController> base_;
    std::vector<Entry> overrides_;
};

}  // namespace Engine
