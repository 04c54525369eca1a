/*
 * Builds the layered state machine that an animator reads and supplies the name hash and clip
 * listings that go with it. States are kept in a vector per layer and found by a linear, exact
 * name search, which the editing methods use to check their arguments before they change anything.
 * States must therefore be added before a transition or a default can name them. Clip listings
 * read the layers through virtual calls, so an override controller gets the same code with its own
 * answers.
 */
#include "engine/media/AnimatorController.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Host.h"
#include "engine/media/AnimationClip.h"
#include "platform/core/Exceptions.h"

namespace Engine {

// Table-driven CRC-32: each byte selects one of 256 precomputed remainders. The table is built
// once, on the first call. An empty name hashes to 0, and "123456789" gives 0xCBF43926, which is
// negative once cast to int32_t, so a hash must not be tested for validity by its sign.
int32_t AnimatorStringToHash(std::string_view name) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

const AnimatorState* AnimatorControllerLayer::Find(std::string_view stateName) const {
    int32_t i = IndexOf(stateName);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int32_t AnimatorControllerLayer::IndexOf(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int32_t>(i);
    return -1;
}

namespace {
// Walks the states in order and keeps the first sighting of each clip; states showing A, B, none,
// A yield A, B. With `resolved`, duplicates are judged after the swap, so two originals replaced
// by one clip appear once.
std::vector<AnimationClip*> CollectClips(const RuntimeAnimatorController& controller, bool resolved) {
    std::vector<AnimationClip*> out;
    for (const auto& layer : controller.layers())
        for (const auto& state : layer.states) {
            AnimationClip* clip = resolved ? controller.Resolve(state.motion.get()) : state.motion.get();
            if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
        }
    return out;
}
}  // namespace

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    return CollectClips(*this, true);
}
std::vector<AnimationClip*> RuntimeAnimatorController::originalClips() const {
    return CollectClips(*this, false);
}

AnimatorController::AnimatorController(std::string name) {
    SetName(std::move(name));
    // Layer 0 exists from the start because the editing methods default to it. Its default index 0
    // refers to no state until the first AddState.
    layers_.push_back({"Base Layer", {}, 0, {}});
}

AnimatorController* AnimatorController::Create(std::string name) {
    return static_cast<AnimatorController*>(
        Host::Current().world().Adopt(std::make_unique<AnimatorController>(std::move(name))));
}

// Common bounds check for the editing methods. The returned reference points into `layers_`, so
// AddLayer may invalidate it.
AnimatorControllerLayer& AnimatorController::Layer(int32_t layer) {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size())
        throw Platform::ArgumentException(
            "The controller '" + name() + "' has no layer " + std::to_string(layer) + ".", "layer");
    return layers_[static_cast<size_t>(layer)];
}

int32_t AnimatorController::AddLayer(std::string name) {
    layers_.push_back({std::move(name), {}, 0, {}});
    return static_cast<int32_t>(layers_.size() - 1);
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClip* motion, int32_t layer) {
    auto& l = Layer(layer);
    if (l.Find(name))
        throw Platform::ArgumentException("The layer already has a state '" + name + "'.", "name");
    AnimatorState state;
    // The hash has to be taken before the next line moves `name` away.
    state.nameHash = AnimatorStringToHash(name);
    state.name = std::move(name);
    state.motion = Ref<AnimationClip>(motion);
    l.states.push_back(std::move(state));
    return l.states.back();
}

void AnimatorController::SetDefaultState(std::string_view stateName, int32_t layer) {
    auto& l = Layer(layer);
    int32_t i = l.IndexOf(stateName);
    if (i < 0)
        throw Platform::ArgumentException("No state '" + std::string(stateName) + "' in the layer.",
                                          "stateName");
    // Stored as an index, which stays right because AddState only appends.
    l.defaultState = i;
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       AnimatorTransition transition, int32_t layer) {
    auto& l = Layer(layer);
    int32_t source = l.IndexOf(from);
    if (source < 0)
        throw Platform::ArgumentException("No state '" + std::string(from) + "' in the layer.", "from");
    if (!l.Find(to))
        throw Platform::ArgumentException("No state '" + std::string(to) + "' in the layer.", "to");
    // The target is kept by name and replaces whatever destination the caller had set.
    transition.destination = std::string(to);
    l.states[static_cast<size_t>(source)].transitions.push_back(std::move(transition));
}

void AnimatorController::AddAnyStateTransition(std::string_view to, AnimatorTransition transition,
                                               int32_t layer) {
    auto& l = Layer(layer);
    if (!l.Find(to))
        throw Platform::ArgumentException("No state '" + std::string(to) + "' in the layer.", "to");
    transition.destination = std::string(to);
    l.anyStateTransitions.push_back(std::move(transition));
}

void AnimatorController::AddTrigger(std::string name) {
    // A repeated trigger is ignored, unlike a repeated state name, which throws.
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.push_back(std::move(name));
}

}  // namespace Engine
