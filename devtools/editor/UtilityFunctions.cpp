#include "devtools/editor/UtilityFunctions.h"

#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::InGame::Editor::Utility {

void UtilityFunctions::Awake() {
    // Only a root object can be kept across stage loads; inside the panel it goes with the panel.
    if (!transform()->parent()) Engine::DontDestroyOnLoad(sceneObject());
    InGameEditor* settings = InGameEditor::Instance();
    showConsole = !settings->openEditorButtonVariables.isInvisible;
    showFPS = settings->showFPSCounter.enabled;
}

void UtilityFunctions::Apply() {
    if (!Engine::Application::isPlaying()) return;
    if (auto* o = console.get()) o->SetActive(showConsole);
    if (auto* o = fpsCounter.get()) o->SetActive(showFPS);
    InGameEditor* settings = InGameEditor::Instance();
    settings->openEditorButtonVariables.isInvisible = !showConsole;
    if (InGameEditorUI* panel = settings->EditorCanvas())
        panel->SetupButton(settings->openEditorButtonVariables);
}

}  // namespace Pelnor::InGame::Editor::Utility

namespace {
Pelnor::InGame::Editor::ExposeFieldAttribute UtilityField() {
    Pelnor::InGame::Editor::ExposeFieldAttribute a;
    a.GroupName = "Utility";
    return a;
}
Pelnor::InGame::Editor::ExposeMethodAttribute UtilityMethod() {
    Pelnor::InGame::Editor::ExposeMethodAttribute a;
    a.GroupName = "Utility";
    return a;
}
}  // namespace

REFLECT_TYPE(Pelnor::InGame::Editor::Utility::UtilityFunctions,
             "Pelnor.InGame.Editor.Utility.UtilityFunctions", Engine::Behaviour) {
    attribute(Pelnor::InGame::Editor::ExposeClassAttribute{});
    field("showConsole", &Self::showConsole).attribute(UtilityField());
    field("showFPS", &Self::showFPS).attribute(UtilityField());
    method("Apply", &Self::Apply).attribute(UtilityMethod());
}
