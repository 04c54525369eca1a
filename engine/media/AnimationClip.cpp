/*
 * Keeps a clip's events and sprite keys sorted by time, which the binary searches here and the
 * playback code rely on. Each way in either inserts at the right place or sorts the whole list,
 * and lengths are checked before they are used.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Host.h"
#include "platform/core/Exceptions.h"

namespace Engine {

namespace {
void CheckLength(float length) {
    if (!std::isfinite(length) || length < 0)
        throw Platform::ArgumentException("A clip's length must be a finite number of seconds, 0 or more.",
                                          "length");
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool looping)
    : length_(length), looping_(looping) {
    CheckLength(length);
    SetName(std::move(name));
}

AnimationClip* AnimationClip::Create(std::string name, float length, bool looping) {
    auto clip = std::make_unique<AnimationClip>(std::move(name), length, looping);
    // The host's world takes ownership; the caller gets a plain pointer that it must not delete.
    return static_cast<AnimationClip*>(Host::Current().world().Adopt(std::move(clip)));
}

void AnimationClip::SetLength(float seconds) {
    CheckLength(seconds);
    length_ = seconds;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Finds the first later event, so with times 0.1, 0.25 and 0.5 a new event at 0.25 lands after
    // the existing one.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

void AnimationClip::SetSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys) {
    // One curve per path: the old one is dropped first, so passing no keys simply removes it.
    std::erase_if(curves_, [&](const SpriteCurve& c) { return c.path == path; });
    if (keys.empty()) return;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SpriteKeyframe& a, const SpriteKeyframe& b) { return a.time < b.time; });
    curves_.push_back({std::move(path), std::move(keys)});
}

// Holds the last key at or before the time: with keys at 0, 1 and 2, 1.5 gives the key at 1.
// Before the first key, the first sprite shows.
std::shared_ptr<Sprite> SpriteCurve::Evaluate(double seconds) const {
    if (keys.empty()) return nullptr;
    auto after = std::upper_bound(keys.begin(), keys.end(), seconds, [](double t, const SpriteKeyframe& k) {
        return t < static_cast<double>(k.time);
    });
    return after == keys.begin() ? keys.front().sprite : std::prev(after)->sprite;
}

}  // namespace Engine
