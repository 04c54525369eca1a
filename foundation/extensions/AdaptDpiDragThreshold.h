// Scales the event system's drag threshold with the screen density, so a drag starts after the
// same physical distance on every screen: referencePixelDrag pixels at referenceDpi. Set once,
// when the object is created. Needs the EventSystem on the same object. Main thread.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Pelnor::Tools::Extensions {

class AdaptDpiDragThreshold : public Engine::Behaviour {
public:
    int32_t referenceDpi = 100;       // stage data
    float referencePixelDrag = 8.0f;  // stage data

protected:
    void Awake() override;
};

}  // namespace Pelnor::Tools::Extensions
