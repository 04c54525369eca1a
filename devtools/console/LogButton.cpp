#include "devtools/console/LogButton.h"

#include "devtools/console/ConsoleLinks.h"

namespace Pelnor::InGame::Editor {

void LogButton::OnEnable() {
    if (!ConsoleLinks::IsStaff()) Engine::Destroy(sceneObject());
}

}  // namespace Pelnor::InGame::Editor
