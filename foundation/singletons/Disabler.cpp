#include "foundation/singletons/Disabler.h"

namespace Pelnor::Tools::Runtime {

void Disabler::Awake() {
    if (!showOnAndroid) Engine::Destroy(sceneObject());
}

}  // namespace Pelnor::Tools::Runtime
