#include "engine/media/MediaDriver.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Adopted by the host, so it is destroyed with it and a later host starts afresh.
class Driver : public Object {
public:
    explicit Driver(Host& host) {
        SetName("MediaDriver");
        host.AddPhaseHook(FramePhase::PostUpdate, [this] { Step(); });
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

Ref<Driver>& Current() {
    static Ref<Driver> driver;
    return driver;
}

Driver* Find() { return Current().get(); }

Driver& Ensure() {
    if (Driver* d = Find()) return *d;
    Host& host = Host::Current();
    auto* d = static_cast<Driver*>(host.Adopt(std::make_unique<Driver>(host)));
    Current() = Ref<Driver>(d);
    return *d;
}

}  // namespace

namespace MediaDriver {
void Add(MediaStepper* stepper) {
    if (stepper) Ensure().Add(stepper);
}
void Remove(MediaStepper* stepper) {
    if (Driver* d = Find()) d->Remove(stepper);
}
bool Contains(const MediaStepper* stepper) {
    Driver* d = Find();
    return d && d->Contains(stepper);
}
}  // namespace MediaDriver

}  // namespace Engine
