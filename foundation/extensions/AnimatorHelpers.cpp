/*
 * Times callbacks by the animator's clips and edits override controllers. OnClipFinished reads the
 * layer's current clip and hands the action to Sequence with that clip's length as the delay;
 * OnNextClipFinished starts a routine on the MainThreadExecutor that polls until the clip changes,
 * then goes through OnClipFinished. The Replace methods share one cycle: read the pairs into a
 * local list, change it, apply it back.
 */
#include "foundation/extensions/AnimatorHelpers.h"

#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/dispatch/Sequence.h"

using Pelnor::Services::DevTools::Sequence;
using Pelnor::Tools::Runtime::MainThreadExecutor;

Engine::AnimationClip* AnimatorControllerExtensions::AnimationClipOverrides::Get(
    const std::string& name) const {
    for (const auto& [base, replacement] : *this)
        if (base && base->name() == name) return replacement;
    return nullptr;
}

void AnimatorControllerExtensions::AnimationClipOverrides::Set(const std::string& name,
                                                               Engine::AnimationClip* clip) {
    for (auto& pair : *this) {
        if (pair.first && pair.first->name() == name) {
            pair.second = clip;
            return;
        }
    }
}

std::optional<Engine::AnimatorClipInfo> AnimatorControllerExtensions::GetCurrentClipInfo(
    const Engine::Animator* animator, int32_t layer) {
    if (!animator) return std::nullopt;
    auto infos = animator->GetCurrentAnimatorClipInfo(layer);
    if (infos.empty() || !infos.front().clip) return std::nullopt;
    return infos.front();
}

void AnimatorControllerExtensions::OnClipFinished(Engine::Animator* animator, int32_t layer,
                                                  std::function<void()> a) {
    auto info = GetCurrentClipInfo(animator, layer);
    // With no clip on the layer the action is dropped, not kept for later.
    if (!info) return;
    // The delay is the whole length, whatever part has already played: called 0.5 s into a 2 s
    // clip, it is still 2 s.
    Sequence::Run(std::move(a), info->clip->length());
}

namespace {
// Ends without running the action when the layer plays no clip at the start or the animator is
// gone after a yield. The Ref is tested again each time because the object can be destroyed
// between frames.
Engine::Routine WaitForNextClip(Engine::Ref<Engine::Animator> animator, int32_t layer,
                                std::function<void()> a) {
    auto first = AnimatorControllerExtensions::GetCurrentClipInfo(animator.get(), layer);
    if (!first) co_return;
    Engine::AnimationClip* playing = first->clip;
    for (;;) {
        co_yield nullptr;
        if (!animator) co_return;
        auto now = AnimatorControllerExtensions::GetCurrentClipInfo(animator.get(), layer);
        // Clips are told apart by pointer, so a restart of the same clip is not a change, and a
        // frame with no clip just keeps waiting.
        if (now && now->clip != playing) break;
    }
    AnimatorControllerExtensions::OnClipFinished(animator.get(), layer, std::move(a));
}
}  // namespace

void AnimatorControllerExtensions::OnNextClipFinished(Engine::Animator* animator, int32_t layer,
                                                      std::function<void()> a) {
    MainThreadExecutor::initMainThread(false);
    if (auto* host = MainThreadExecutor::instance())
        host->StartRoutine(WaitForNextClip(Engine::Ref<Engine::Animator>(animator), layer, std::move(a)));
}

Engine::AnimatorOverrideController* AnimatorControllerExtensions::GetOverrideController(
    Engine::RuntimeAnimatorController* ac) {
    return Engine::AnimatorOverrideController::Create(ac);
}

namespace {
AnimatorControllerExtensions::AnimationClipOverrides Read(Engine::AnimatorOverrideController* aoc) {
    // The count only reserves room; GetOverrides fills the list.
    AnimatorControllerExtensions::AnimationClipOverrides list(static_cast<size_t>(aoc->overridesCount()));
    aoc->GetOverrides(list);
    return list;
}
}  // namespace

void AnimatorControllerExtensions::ReplaceAnimationBy(Engine::AnimatorOverrideController* aoc,
                                                      const std::string& name, Engine::AnimationClip* clip) {
    if (!aoc) return;
    auto list = Read(aoc);
    list.Set(name, clip);
    aoc->ApplyOverrides(list);
}

void AnimatorControllerExtensions::ReplaceAllAnimationsBy(Engine::AnimatorOverrideController* aoc,
                                                          Engine::AnimationClip* clip) {
    if (!aoc) return;
    auto list = Read(aoc);
    for (auto& pair : list) pair.second = clip;
    aoc->ApplyOverrides(list);
}

void AnimatorControllerExtensions::ReplaceAllAnimationsBy(
    Engine::AnimatorOverrideController* aoc,
    const std::vector<std::pair<std::string, Engine::AnimationClip*>>& clips) {
    if (!aoc) return;
    auto list = Read(aoc);
    // Set matches on the base clip's name, which it does not alter, so order matters only for a
    // repeated name, where the last entry wins. Names without a pair are skipped.
    for (const auto& [name, clip] : clips) list.Set(name, clip);
    aoc->ApplyOverrides(list);
}

namespace Pelnor::Tools::Extensions::AnimatorUtils {

Engine::Routine PlayAndWaitAnimationEnd(Engine::Animator* animator, std::string stateName,
                                        int32_t layerIndex) {
    Engine::Ref<Engine::Animator> ref(animator);
    if (!ref) co_return;
    ref->Play(stateName, layerIndex, 0);
    // Gives the animator a frame to enter the state; if it still reported the previous one, the
    // name test below would end the wait at once.
    co_yield nullptr;
    while (ref) {
        auto info = ref->GetCurrentAnimatorStateInfo(layerIndex);
        if (!info.IsName(stateName) || info.normalizedTime >= 1) break;
        co_yield nullptr;
    }
}

}  // namespace Pelnor::Tools::Extensions::AnimatorUtils
