// An animation clip: a length, whether it loops, the events it raises at set times and the
// sprite frames it shows. Clips are engine assets owned by the host. Main thread only.
//
//   auto* attack = Engine::AnimationClip::Create("Attack", 0.5f);
//   attack->AddEvent({.time = 0.25f, .functionName = "HitEffect"});
//   attack->SetSpriteCurve("Graphics", {{0.0f, windUp}, {0.25f, strike}});
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// Calls the method `functionName` of the components on the animator's object when the clip's
// time passes `time` (seconds). The parameters go to methods that take one.
struct AnimationEvent {
    float time = 0;
    std::string functionName{};
    std::string stringParameter{};
    float floatParameter = 0;
    int32_t intParameter = 0;
    Object* objectReferenceParameter = nullptr;
};

class Sprite;

struct SpriteKeyframe {
    float time = 0;  // seconds into the clip
    std::shared_ptr<Sprite> sprite{};
};

// The frames shown by the SpriteRenderer at `path` below the animator's object (names joined
// by '/', as Transform::Find; empty: the animator's own object). Keys are sorted by time.
struct SpriteCurve {
    std::string path{};
    std::vector<SpriteKeyframe> keys{};
    // The sprite of the last key at or before `seconds` (the first key's before it); null
    // without keys.
    std::shared_ptr<Sprite> Evaluate(double seconds) const;
};

class AnimationClip : public Object {
public:
    // Throws ArgumentException for a negative or non-finite length.
    static AnimationClip* Create(std::string name, float length, bool looping = false);
    AnimationClip(std::string name, float length, bool looping);

    float length() const { return length_; }
    void SetLength(float seconds);
    bool isLooping() const { return looping_; }
    void SetLooping(bool value) { looping_ = value; }
    float frameRate() const { return frameRate_; }
    void SetFrameRate(float value) { frameRate_ = value > 0 ? value : frameRate_; }

    // Sorted by time; events at one time keep the order they were added in.
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent event);
    void SetEvents(std::vector<AnimationEvent> events);

    const std::vector<SpriteCurve>& spriteCurves() const { return curves_; }
    // Sets the frames for `path`, replacing the ones it had; no keys removes the curve.
    void SetSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys);

private:
    float length_ = 0;
    bool looping_ = false;
    float frameRate_ = 60;
    std::vector<AnimationEvent> events_;
    std::vector<SpriteCurve> curves_;
};

}  // namespace Engine
