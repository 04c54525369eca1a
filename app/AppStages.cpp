#include "app/AppStages.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/log/Debug.h"

namespace Duel {

void RegisterAppStages() {
    if (Engine::Stages::IsRegistered(0)) return;
    Engine::Stages::Register(0, "Start", [] { Engine::SceneObject::Create("Start"); });
}

}  // namespace Duel
