// Staff switches shown in the in-game editor's own tree (group "Utility"): show or hide the open
// button's look and the frame-rate counter, applied with the Apply() row. Changes live in memory
// only. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"

namespace Pelnor::InGame::Editor::Utility {

class UtilityFunctions : public Engine::Behaviour {
    ENGINE_CLONEABLE(UtilityFunctions)
public:
    UtilityFunctions() = default;

    Engine::Ref<Engine::SceneObject> console;     // shown when showConsole
    Engine::Ref<Engine::SceneObject> fpsCounter;  // the frame-rate counter's object
    bool showConsole = false;
    bool showFPS = false;

    void Apply();

    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(console);
        map.Remap(fpsCounter);
    }

protected:
    void Awake() override;
};

}  // namespace Pelnor::InGame::Editor::Utility
