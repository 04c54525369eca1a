// An animation clip: a length, whether it loops, and the events it raises at set times.
// Clips are engine assets owned by the host. Main thread only.
//
//   auto* attack = Engine::AnimationClip::Create("Attack", 0.5f);
//   attack->AddEvent({.time = 0.25f, .functionName = "HitEffect"});
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// Calls the method `functionName` of the components on the animator's object when the clip's
// time passes `time` (seconds). The parameters go to methods that take one.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
    Object* objectReferenceParameter = nullptr;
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

private:
    float length_ = 0;
    bool looping_ = false;
    float frameRate_ = 60;
    std::vector<AnimationEvent> events_;
};

}  // namespace Engine
