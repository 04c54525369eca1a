// The in-game editor's settings asset ("InGameEditor/InGameEditor"): the templates of the panel,
// its rows and value editors, the open button's and frame-rate counter's options, and the tab the
// panel shows. It also finds the classes and members marked for the editor, starts the staff-only
// panel after the first stage has loaded with the log console in its second tab, and opens,
// closes and switches it; opening re-applies the console's filter, its tab refreshes it.
//
//   InGameEditor::Instance()->Show();      // nothing without a panel
//   auto classes = InGameEditor::FindExposedClasses();
//
// Nothing of the editor is created unless the staff check answers yes. The templates are
// authoring data made in code (InGameEditorTemplates) when the asset does not name them.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devtools/editor/ExposedRepresentations.h"
#include "devtools/editor/TypeSerialization.h"
#include "engine/core/Object.h"
#include "foundation/singletons/AssetSingleton.h"

namespace Pelnor::InGame::Editor {

class InGameEditorCell;
class InGameEditorUI;

enum class EditorButtonPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
};
std::string ToString(EditorButtonPosition value);

class InGameEditor : public Tools::KernixData::AssetSingleton<InGameEditor> {
public:
    struct TemplateRefs {
        Engine::Ref<InGameEditorCell> cellTemplate;  // only its height is used
        Engine::Ref<InGameEditorCell> genericCellTemplate;
        Engine::Ref<InGameEditorCell> groupCellTemplate;
        Engine::Ref<InGameEditorCell> instanceCellTemplate;
        Engine::Ref<InGameEditorCell> methodCellTemplate;
        Engine::Ref<TypeSerialization> unknownTypeSerialization;
        Engine::Ref<TypeSerialization> enumSerialization;
        StringTypeSerializationDictionary typeSerializationsTemplates;
        Engine::Ref<InGameEditorUI> editorUITemplate;
    };
    struct OpenEditorButtonVariables {
        bool enabled = true;
        EditorButtonPosition position = EditorButtonPosition::TopCenter;
        bool isInvisible = true;
    };
    struct ShowFPS {
        bool enabled = true;
    };

    static constexpr const char* DISPLAY_CONSOLE_BY_DEFAULT_KEY = "displayConsoleByDefault";
    static constexpr const char* ResourcePath = "InGameEditor/InGameEditor";

    TemplateRefs templateRefs;
    OpenEditorButtonVariables openEditorButtonVariables;
    ShowFPS showFPSCounter;
    bool displayConsoleByDefault = false;  // true: the log console tab

    // The settings object: the asset at ResourcePath, else found or made by type name.
    static InGameEditor* Instance();
    void OnInit() override {}

    // The panel template: the one set, else the first loaded panel that is a template.
    InGameEditorUI* EditorUITemplate();
    // The panel in use: found among the active panels of the stages or made from the template on
    // first staff use; null for other users or without a template.
    InGameEditorUI* EditorCanvas();

    // The start hook after the first stage has loaded.
    static void OnGameStartStatic();
    void OnGameStart();

    // Open, close and change the tab of the panel in use; nothing when there is none.
    void Show();
    void Hide();
    void Switch();
    void UpdatePrefsView();

    // The marked classes among all registered types, in registry order.
    static std::vector<const Platform::Reflection::Type*> FindExposedClasses();
    // The marked members of a class (own members in declaration order, then inherited ones).
    static std::vector<std::shared_ptr<ExposedFieldRepresentation>> FindExposedFields(
        const Platform::Reflection::Type& type);
    static std::vector<std::shared_ptr<ExposedPropertyRepresentation>> FindExposedProperties(
        const Platform::Reflection::Type& type);
    static std::vector<std::shared_ptr<ExposedMethodRepresentation>> FindExposedMethods(
        const Platform::Reflection::Type& type);

    // The binding flags of the scans: instance, static, public and non-public.
    static constexpr Platform::Reflection::BindingFlags kAllMembers =
        Platform::Reflection::BindingFlags::Instance | Platform::Reflection::BindingFlags::Static |
        Platform::Reflection::BindingFlags::Public | Platform::Reflection::BindingFlags::NonPublic;

private:
    void ApplyPrefsView(bool consoleShown);
    Engine::Ref<InGameEditorUI> _editorCanvas;
};

}  // namespace Pelnor::InGame::Editor
