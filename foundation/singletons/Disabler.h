// Removes its object when it is made on a platform where the object must not show. The system
// runs as the Android build, so only showOnAndroid is read. Main thread.
#pragma once
#include "engine/core/Behaviour.h"

namespace Pelnor::Tools::Runtime {

class Disabler : public Engine::Behaviour {
    ENGINE_CLONEABLE(Disabler)
public:
    bool showOnIOS = false;      // stage data
    bool showOnAndroid = false;  // stage data
    bool showOnWebGL = false;    // stage data

protected:
    void Awake() override;
};

}  // namespace Pelnor::Tools::Runtime
