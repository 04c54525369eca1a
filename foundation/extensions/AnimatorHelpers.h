// Helpers over the animator: run an action when the clip playing on a layer ends (or when the
// next clip there ends), swap clips of an override controller by the name of the base clip they
// replace, and play a state and wait in a routine until it has played through. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/Animator.h"
#include "engine/media/AnimatorOverrideController.h"
#include "engine/routines/Routine.h"

class AnimatorControllerExtensions {
public:
    // Ordered (base clip, override clip) pairs with an indexer by the base clip's name.
    class AnimationClipOverrides
        : public std::vector<std::pair<Engine::AnimationClip*, Engine::AnimationClip*>> {
    public:
        explicit AnimationClipOverrides(size_t capacity) { reserve(capacity); }
        // The override of the first pair whose base clip is named `name`, or null.
        Engine::AnimationClip* Get(const std::string& name) const;
        // Replaces that pair's override; nothing when no pair matches.
        void Set(const std::string& name, Engine::AnimationClip* clip);
    };

    static std::optional<Engine::AnimatorClipInfo> GetCurrentClipInfo(const Engine::Animator* animator,
                                                                      int32_t layer);
    // Runs `a` one clip length (scaled time) after the call, when `layer` plays a clip.
    static void OnClipFinished(Engine::Animator* animator, std::function<void()> a) {
        OnClipFinished(animator, 0, std::move(a));
    }
    static void OnClipFinished(Engine::Animator* animator, int32_t layer, std::function<void()> a);
    // Waits for another clip to play on `layer`, then runs `a` one length of that clip later.
    static void OnNextClipFinished(Engine::Animator* animator, std::function<void()> a) {
        OnNextClipFinished(animator, 0, std::move(a));
    }
    static void OnNextClipFinished(Engine::Animator* animator, int32_t layer, std::function<void()> a);

    static Engine::AnimatorOverrideController* GetOverrideController(Engine::RuntimeAnimatorController* ac);
    static void ReplaceAnimationBy(Engine::AnimatorOverrideController* aoc, const std::string& name,
                                   Engine::AnimationClip* clip);
    static void ReplaceAllAnimationsBy(Engine::AnimatorOverrideController* aoc, Engine::AnimationClip* clip);
    static void ReplaceAllAnimationsBy(
        Engine::AnimatorOverrideController* aoc,
        const std::vector<std::pair<std::string, Engine::AnimationClip*>>& clips);
};

namespace Pelnor::Tools::Extensions::AnimatorUtils {
// Plays `stateName` from its start, waits a frame, then until the state is left or has played
// through once (normalised time 1).
Engine::Routine PlayAndWaitAnimationEnd(Engine::Animator* animator, std::string stateName,
                                        int32_t layerIndex);
}  // namespace Pelnor::Tools::Extensions::AnimatorUtils
