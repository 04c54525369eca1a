// A developer-tools button that removes itself for users who are not staff. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"

namespace Pelnor::InGame::Editor {

class LogButton : public Engine::Behaviour {
protected:
    void OnEnable() override;
};

}  // namespace Pelnor::InGame::Editor
