/*
 * Layers a table of clip replacements over another controller, which keeps supplying the states,
 * transitions and triggers. Replacements are keyed by the base's original clips, and Resolve
 * consults them when a state's clip is needed. The base may itself be an override controller, in
 * which case lookups pass down the chain. With no base, the lists are empty and setting an
 * override has no effect.
 */
#include "engine/media/AnimatorOverrideController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Host.h"
#include "engine/media/AnimationClip.h"

namespace Engine {

AnimatorOverrideController::AnimatorOverrideController(RuntimeAnimatorController* controller)
    : base_(controller) {
    SetName(controller ? controller->name() + " (Override)" : "Override");
}

AnimatorOverrideController* AnimatorOverrideController::Create(RuntimeAnimatorController* controller) {
    auto aoc = std::make_unique<AnimatorOverrideController>(controller);
    return static_cast<AnimatorOverrideController*>(Host::Current().world().Adopt(std::move(aoc)));
}

// The table is keyed by clips of the old base, so it is emptied, even when the same controller is
// passed again.
void AnimatorOverrideController::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    base_ = Ref<RuntimeAnimatorController>(controller);
    overrides_.clear();
}

const std::vector<AnimatorControllerLayer>& AnimatorOverrideController::layers() const {
    // The interface returns a reference, so the empty result needs storage that outlives the call.
    static const std::vector<AnimatorControllerLayer> none;
    auto* base = base_.get();
    return base ? base->layers() : none;
}

const std::vector<std::string>& AnimatorOverrideController::triggers() const {
    static const std::vector<std::string> none;
    auto* base = base_.get();
    return base ? base->triggers() : none;
}

// The outermost replacement wins. If the base turns Run into Jog, Run resolves to Jog here unless
// this table has its own entry for Run. A replacement is returned as it is, without a second
// lookup.
AnimationClip* AnimatorOverrideController::Resolve(AnimationClip* original) const {
    if (AnimationClip* replacement = Get(original)) return replacement;
    auto* base = base_.get();
    return base ? base->Resolve(original) : original;
}

int32_t AnimatorOverrideController::overridesCount() const {
    auto* base = base_.get();
    return base ? static_cast<int32_t>(base->originalClips().size()) : 0;
}

void AnimatorOverrideController::GetOverrides(std::vector<Override>& overrides) const {
    overrides.clear();
    if (auto* base = base_.get())
        for (AnimationClip* original : base->originalClips()) overrides.emplace_back(original, Get(original));
}

// Pairs are applied in order, so the last one for an original wins. Overrides not mentioned in the
// list stay.
void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides) {
    for (const auto& [original, clip] : overrides) Set(original, clip);
}

AnimationClip* AnimatorOverrideController::Get(const AnimationClip* original) const {
    if (!original) return nullptr;
    for (const auto& e : overrides_)
        if (e.original.get() == original) return e.replacement.get();
    return nullptr;
}

AnimationClip* AnimatorOverrideController::Get(std::string_view originalName) const {
    if (auto* base = base_.get())
        for (AnimationClip* original : base->originalClips())
            if (original->name() == originalName) return Get(original);
    return nullptr;
}

void AnimatorOverrideController::Set(const AnimationClip* original, AnimationClip* clip) {
    auto* base = base_.get();
    if (!original || !base) return;
    auto clips = base->originalClips();
    if (std::find(clips.begin(), clips.end(), original) == clips.end()) return;
    // Removing the old entry first keeps at most one per original, and makes a null `clip` a plain
    // removal. Entries whose original reference has become empty are dropped in the same pass.
    std::erase_if(overrides_,
                  [original](const Entry& e) { return e.original.get() == original || !e.original; });
    if (clip)
        overrides_.push_back(
            {Ref<AnimationClip>(const_cast<AnimationClip*>(original)), Ref<AnimationClip>(clip)});
}

void AnimatorOverrideController::Set(std::string_view originalName, AnimationClip* clip) {
    if (auto* base = base_.get())
        for (AnimationClip* original : base->originalClips())
            if (original->name() == originalName) return Set(original, clip);
}

}  // namespace Engine
