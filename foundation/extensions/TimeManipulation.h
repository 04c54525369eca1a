// The game's time scale: 1 normal, 0 paused; scaled game time runs at that rate. Main thread.
#pragma once

namespace Pelnor::Tools::Extensions {

class TimeManipulation {
public:
    static void SetTimeScale(float timeScale);
};

}  // namespace Pelnor::Tools::Extensions
