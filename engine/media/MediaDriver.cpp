#include "engine/media/MediaDriver.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Host-local, so it is destroyed with the host and a later host starts afresh.
class Driver : public Object {
public:
    Driver() {
        SetName("MediaDriver");
        Host::Current().AddPhaseHook(FramePhase::PostUpdate, [this] { Step(); });
    }

    void Add(MediaStepper* s) {
        if (std::find(steppers.begin(), steppers.end(), s) == steppers.end()) steppers.push_back(s);
    }
    void Remove(const MediaStepper* s) {
        auto it = std::find(steppers.begin(), steppers.end(), s);
        if (it == steppers.end()) return;
        if (stepping) {
            *it = nullptr;  // compacted after the step, so the loop's indices stay valid
            holes = true;
        } else {
            steppers.erase(it);
        }
    }
    bool Contains(const MediaStepper* s) const {
        return std::find(steppers.begin(), steppers.end(), s) != steppers.end();
    }

private:
    void Step() {
        const float dt = Time::deltaTime();
        const float unscaled = Time::unscaledDeltaTime();
        stepping = true;
        // Steppers added during the step wait for the next frame.
        const size_t n = steppers.size();
        for (size_t i = 0; i < n; ++i)
            if (MediaStepper* s = steppers[i]) s->MediaStep(dt, unscaled);
        stepping = false;
        if (holes) {
            steppers.erase(std::remove(steppers.begin(), steppers.end(), nullptr), steppers.end());
            holes = false;
        }
    }

    std::vector<MediaStepper*> steppers;
    bool stepping = false;
    bool holes = false;
};

}  // namespace

namespace MediaDriver {
void Add(MediaStepper* stepper) {
    if (stepper) HostLocal<Driver>::Get().Add(stepper);
}
void Remove(MediaStepper* stepper) {
    if (Driver* d = HostLocal<Driver>::Find()) d->Remove(stepper);
}
bool Contains(const MediaStepper* stepper) {
    Driver* d = HostLocal<Driver>::Find();
    return d && d->Contains(stepper);
}
}  // namespace MediaDriver

}  // namespace Engine
