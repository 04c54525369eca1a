// Steps the media of the current host once a frame: animators, audio sources, particle systems
// and tweens advance in the PostUpdate phase (after Update and routines, before LateUpdate), so
// LateUpdate sees this frame's poses and scales. The driver belongs to the host and goes with it.
// Main thread only.
//
//   void OnEnable() override { Engine::MediaDriver::Add(this); }
//   void OnDisable() override { Engine::MediaDriver::Remove(this); }
#pragma once

namespace Engine {

class MediaStepper {
public:
    // `deltaTime` is scaled game time; `unscaledDeltaTime` ignores the time scale (audio).
    virtual void MediaStep(float deltaTime, float unscaledDeltaTime) = 0;

protected:
    ~MediaStepper() = default;
};

namespace MediaDriver {
// Held once; stepped from the next PostUpdate phase on. Needs a host.
void Add(MediaStepper* stepper);
// Safe during a step, and when the host is already gone.
void Remove(MediaStepper* stepper);
bool Contains(const MediaStepper* stepper);
}  // namespace MediaDriver

}  // namespace Engine
