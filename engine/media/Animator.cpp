/*
 * Plays a controller's states, one independent state and clock per layer. Each MediaStep advances
 * a layer's time, fires the clip events in the stretch just covered, then follows the transitions
 * that are due; once every layer is done, the sprites are set. Event handlers may call Play in the
 * middle of a step, so Enter bumps a generation counter that FireEvents compares after each
 * dispatch to stop working on a state that is gone. OnEnable and OnDisable add the animator to the
 * driver and take it off again.
 */
#include "engine/media/Animator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimationEventMethods.h"
#include "engine/media/SpriteRenderer.h"

namespace Engine {

namespace {
constexpr double kTimeSlack = 1e-6;       // frame sums of 1/60 s land a hair short of round times
constexpr int32_t kMaxLoopsPerStep = 64;  // a tiny looping clip must not stall a frame
constexpr int32_t kMaxTransitionsPerStep = 8;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t hash = AnimatorStringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

Animator::~Animator() {
    // The driver must not keep a pointer to a destroyed animator.
    MediaDriver::Remove(this);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    controller_ = Ref<RuntimeAnimatorController>(controller);
    Rebind();
}

void Animator::Rebind() {
    layers_.clear();
    setTriggers_.clear();
    auto* c = controller_.get();
    if (!c) return;
    const auto& defs = c->layers();
    layers_.resize(defs.size());
    // A layer without states keeps state -1 and is skipped by every step. The default index is
    // clamped, so 5 in a layer of three states picks state 2.
    for (size_t i = 0; i < defs.size(); ++i)
        if (!defs[i].states.empty())
            Enter(
                i,
                std::clamp<int32_t>(defs[i].defaultState, 0, static_cast<int32_t>(defs[i].states.size()) - 1),
                0);
}

int32_t Animator::layerCount() const {
    auto* c = controller_.get();
    return c ? static_cast<int32_t>(c->layers().size()) : 0;
}

std::string Animator::GetLayerName(int32_t layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<size_t>(layer)].name;
}

int32_t Animator::GetLayerIndex(std::string_view layerName) const {
    for (int32_t i = 0; i < layerCount(); ++i)
        if (controller_->layers()[static_cast<size_t>(i)].name == layerName) return i;
    return -1;
}

// Compares the short name hash only; a full path hash does not match here.
bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    for (const auto& s : controller_->layers()[static_cast<size_t>(layer)].states)
        if (s.nameHash == stateHash) return true;
    return false;
}

// Checks the index against both lists, since the controller's layers may have changed since the
// last Rebind. A non-null result also means the controller is alive, which is why callers then use
// controller_ without a check.
const AnimatorState* Animator::StateOf(size_t layer) const {
    auto* c = controller_.get();
    if (!c || layer >= layers_.size() || layer >= c->layers().size()) return nullptr;
    const auto& states = c->layers()[layer].states;
    const int32_t s = layers_[layer].state;
    return s >= 0 && static_cast<size_t>(s) < states.size() ? &states[static_cast<size_t>(s)] : nullptr;
}

double Animator::LengthOf(const AnimatorState& state) const {
    AnimationClip* clip = controller_->Resolve(state.motion.get());
    // A state without a clip lasts one second, so its exit times read as seconds.
    return clip ? clip->length() : 1.0;
}

// Works even when the state is the current one: the time is replaced and the generation still goes
// up, so it counts as a restart.
void Animator::Enter(size_t layer, int32_t state, double time) {
    auto& l = layers_[layer];
    l.state = state;
    l.time = time;
    l.enteredFrame = Time::frameCount();
    l.fresh = true;
    ++l.generation;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    auto* c = controller_.get();
    if (!c) {
        Debug::LogWarning("Animator is not playing an AnimatorController");
        return;
    }
    const auto& defs = c->layers();
    if (layer >= static_cast<int32_t>(defs.size()) || layer < -1) {
        Debug::LogWarning("Invalid Layer Index '" + std::to_string(layer) + "'");
        return;
    }
    int32_t state = -1;
    if (layer >= 0) {
        state = defs[static_cast<size_t>(layer)].IndexOf(stateName);
    } else {
        for (size_t i = 0; i < defs.size() && state < 0; ++i)
            if ((state = defs[i].IndexOf(stateName)) >= 0) layer = static_cast<int32_t>(i);
    }
    if (state < 0) {
        Debug::LogWarning("Animator.GotoState: State could not be found: " + std::string(stateName));
        return;
    }
    // The controller may have gained layers since the last Rebind; without this the index below
    // could run past the end.
    if (layers_.size() < defs.size()) layers_.resize(defs.size());
    const auto l = static_cast<size_t>(layer);
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        // Leaves time and generation untouched, so calling Play every frame with the default time
        // does not restart the state.
        if (layers_[l].state == state) return;
        normalizedTime = 0;
    }
    const auto& def = defs[l].states[static_cast<size_t>(state)];
    // Normalized time becomes seconds: 0.5 in a 2 second clip enters at 1.0.
    Enter(l, state, static_cast<double>(normalizedTime) * LengthOf(def));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    AnimatorStateInfo info;
    if (layer < 0) return info;
    const AnimatorState* s = StateOf(static_cast<size_t>(layer));
    if (!s) return info;
    const auto& layerName = controller_->layers()[static_cast<size_t>(layer)].name;
    AnimationClip* clip = controller_->Resolve(s->motion.get());
    const double length = LengthOf(*s);
    info.shortNameHash = s->nameHash;
    info.fullPathHash = AnimatorStringToHash(layerName + "." + s->name);
    info.length = static_cast<float>(length);
    info.speed = s->speed;
    info.loop = clip && clip->isLooping();
    const double time = layers_[static_cast<size_t>(layer)].time;
    // Not wrapped: 2.5 seconds into a 1 second clip gives about 2.5. A clip of zero length counts
    // as finished.
    info.normalizedTime = length > 0 ? static_cast<float>(time / length + kTimeSlack) : 1.0f;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const {
    if (layer < 0) return {};
    const AnimatorState* s = StateOf(static_cast<size_t>(layer));
    AnimationClip* clip = s ? controller_->Resolve(s->motion.get()) : nullptr;
    if (!clip) return {};
    return {AnimatorClipInfo{clip, 1.0f}};
}

std::string Animator::currentStateName(int32_t layer) const {
    const AnimatorState* s = layer < 0 ? nullptr : StateOf(static_cast<size_t>(layer));
    return s ? s->name : std::string();
}

void Animator::SetTrigger(std::string_view name) {
    auto* c = controller_.get();
    if (!c || std::find(c->triggers().begin(), c->triggers().end(), name) == c->triggers().end()) {
        Debug::LogWarning("Parameter '" + std::string(name) + "' does not exist.");
        return;
    }
    // Setting a trigger twice before it is consumed still allows only one transition.
    if (!IsTriggerSet(name)) setTriggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(setTriggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

// Covers the times after `from` up to and including `to`, so consecutive steps raise an event on
// their shared border once; includeFrom adds the start itself. The slack is applied to both ends
// alike, so an event fired slightly early is not fired again by the next step.
bool Animator::FireEvents(size_t layer, double from, double to, bool includeFrom) {
    const AnimatorState* s = StateOf(layer);
    AnimationClip* clip = s ? controller_->Resolve(s->motion.get()) : nullptr;
    SceneObject* owner = sceneObject();
    if (!clip || clip->events().empty() || !owner) return true;
    const double length = clip->length();
    const uint32_t generation = layers_[layer].generation;
    // Events are copied: a handler may change the clip.
    const std::vector<AnimationEvent> events = clip->events();
    const bool looping = clip->isLooping() && length > 0;
    // Event times repeat in each loop. For a 1 second clip stepping from 0.9 to 1.1, loops 0 and 1
    // are visited, and an event at 0.05 fires in loop 1, at 1.05.
    int64_t firstLoop = looping ? static_cast<int64_t>(std::floor(from / length)) : 0;
    int64_t lastLoop = looping ? static_cast<int64_t>(std::floor((to + kTimeSlack) / length)) : 0;
    lastLoop = std::min(lastLoop, firstLoop + kMaxLoopsPerStep);
    for (int64_t loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const auto& e : events) {
            const double at = static_cast<double>(loop) * length + e.time;
            // Time keeps running after a clip that does not loop has ended, so events placed past
            // its end must be left out.
            if (!looping && e.time > length + kTimeSlack) continue;
            const bool after = includeFrom ? at + kTimeSlack >= from : at > from + kTimeSlack;
            if (!after || at > to + kTimeSlack) continue;
            AnimationEventMethods::Dispatch(*owner, e);
            // The handler may have called Play or replaced the controller, so the layer itself can
            // be gone; the remaining events belong to the old state.
            if (layer >= layers_.size() || layers_[layer].generation != generation) return false;
        }
    }
    return true;
}

bool Animator::TryTransition(size_t layer) {
    const AnimatorState* s = StateOf(layer);
    if (!s) return false;
    const auto& def = controller_->layers()[layer];
    const double length = LengthOf(*s);
    const double normalized = length > 0 ? layers_[layer].time / length + kTimeSlack : 1.0;
    auto fires = [&](const AnimatorTransition& t) {
        // With neither a trigger nor an exit time a transition never fires; with both, the two
        // conditions must hold together, and the trigger stays set while the exit time is awaited.
        if (t.trigger.empty() && !t.hasExitTime) return false;
        if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
        return !t.hasExitTime || normalized >= static_cast<double>(t.exitTime);
    };
    const AnimatorTransition* chosen = nullptr;
    // Any-state transitions come before the state's own, and within each list the first that fires
    // wins.
    for (const auto& t : def.anyStateTransitions)
        if (!chosen && fires(t)) chosen = &t;
    for (const auto& t : s->transitions)
        if (!chosen && fires(t)) chosen = &t;
    if (!chosen) return false;
    const int32_t destination = def.IndexOf(chosen->destination);
    // Leaves before the trigger is consumed, so it stays set when the destination is unknown.
    if (destination < 0) return false;
    // What ran past an exit time carries into the next state.
    double carry = chosen->hasExitTime ? std::max(0.0, layers_[layer].time - chosen->exitTime * length) : 0.0;
    if (!chosen->trigger.empty()) ResetTrigger(chosen->trigger);
    // With a 1 second clip, exit time 0.9 and current time 0.95, the next state starts at 0.05.
    Enter(layer, destination, carry);
    return true;
}

void Animator::MediaStep(float deltaTime, float) {
    auto* c = controller_.get();
    if (!c) return;
    const int32_t frame = Time::frameCount();
    for (size_t i = 0; i < layers_.size() && i < c->layers().size(); ++i) {
        const AnimatorState* s = StateOf(i);
        if (!s) continue;
        const double from = layers_[i].time;
        const bool includeFrom = layers_[i].fresh;
        // A state entered this frame keeps its start time, so from equals to and just the events
        // at that time fire. A negative speed holds the time still rather than running backwards.
        if (layers_[i].enteredFrame != frame)
            layers_[i].time += std::max(0.0, static_cast<double>(deltaTime) * speed_ * s->speed);
        // Cleared before the events fire, because a handler's Play sets it again for the new
        // state; clearing it afterwards would lose that state's start events.
        layers_[i].fresh = false;
        // A handler moved the layer, so its new state waits for the next step before transitions
        // are tried.
        if (!FireEvents(i, from, layers_[i].time, includeFrom)) continue;
        // One step may pass through several short states; the limit ends the chain when states of
        // zero length lead to each other.
        for (int32_t n = 0; n < kMaxTransitionsPerStep && TryTransition(i); ++n) {
            // The time carried past an exit time is the new state's first stretch.
            layers_[i].fresh = false;
            if (!FireEvents(i, 0, layers_[i].time, true)) break;
        }
    }
    // Runs after all layers have settled, in rising order, so a higher layer's sprite overwrites a
    // lower one's.
    for (size_t i = 0; i < layers_.size(); ++i) ApplySprites(i);
}

void Animator::ApplySprites(size_t layer) {
    const AnimatorState* s = StateOf(layer);
    AnimationClip* clip = s ? controller_->Resolve(s->motion.get()) : nullptr;
    SceneObject* owner = sceneObject();
    if (!clip || clip->spriteCurves().empty() || !owner) return;
    const double length = clip->length();
    // The slack lets a time that lands a hair before a key already show that key.
    double at = layers_[layer].time + kTimeSlack;
    // A looping clip wraps, so 2.3 seconds into a 1 second clip reads the curve at 0.3; others
    // hold at their end.
    at = clip->isLooping() && length > 0 ? std::fmod(at, length) : std::min(at, length);
    for (const auto& curve : clip->spriteCurves()) {
        Transform* target = curve.path.empty() ? owner->transform() : owner->transform()->Find(curve.path);
        // A path that names nothing, or an object without a renderer, is skipped as unbound.
        auto* renderer = target ? target->sceneObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (renderer) renderer->SetSprite(curve.Evaluate(at));
    }
}

void Animator::OnEnable() {
    // With keepState_ set, the layers and triggers from before the disable carry on.
    if (!keepState_ && controller_.get()) Rebind();
    MediaDriver::Add(this);
}

void Animator::OnDisable() {
    MediaDriver::Remove(this);
}

}  // namespace Engine
