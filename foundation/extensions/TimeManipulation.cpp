#include "foundation/extensions/TimeManipulation.h"

#include "engine/core/Time.h"

namespace Pelnor::Tools::Extensions {

void TimeManipulation::SetTimeScale(float timeScale) {
    Engine::Time::SetTimeScale(timeScale);
}

}  // namespace Pelnor::Tools::Extensions
