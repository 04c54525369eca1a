/*
 * Finds the editor's settings, brings up its single panel for staff at start, switches that panel
 * between the editor and the console, and scans classes for marked members. The start hook leads
 * to OnGameStart, which obtains the panel through EditorCanvas one frame later and hides its
 * contents until Show. Show, Hide and Switch work on the stored panel and do nothing while there
 * is none. The choice of view is kept in DataCache, and displayConsoleByDefault mirrors it. The
 * scans are independent of the panel and return fresh records on each call.
 */
#include "devtools/editor/InGameEditor.h"

#include "devtools/console/ConsoleLinks.h"
#include "devtools/console/LogSystem.h"
#include "devtools/editor/InGameEditorTemplates.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/assets/Resources.h"
#include "engine/core/HostLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutUtility.h"
#include "foundation/dispatch/Sequence.h"
#include "foundation/extensions/SceneHelpers.h"
#include "foundation/extensions/TypesGetter.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"

namespace Pelnor::InGame::Editor {

namespace {
using Pelnor::Services::DevTools::Cache::DataCache;
using Platform::Reflection::Type;

// The settings object of the current host.
struct EditorState {
    Engine::Ref<InGameEditor> instance;
};

// Makes one record per member that carries the marker, in the order of the member list. Only the
// first marker found is considered, and a member whose marker cannot be cast to the wanted class
// is skipped. Since each scan makes new records and rows are keyed on record identity, a caller
// must keep the result instead of scanning again to find a row.
template <class Record, class Info, class Marker>
std::vector<std::shared_ptr<Record>> Scan(const Type& type, const std::vector<const Info*>& members) {
    std::vector<std::shared_ptr<Record>> out;
    for (const Info* member : members) {
        const auto markers = member->GetCustomAttributes(Platform::Reflection::TypeOf<Marker>(), true);
        if (markers.empty()) continue;
        const auto* marker = dynamic_cast<const Marker*>(markers.front());
        if (!marker) continue;
        out.push_back(std::make_shared<Record>(type, *member, *marker));
    }
    return out;
}
}  // namespace

std::string ToString(EditorButtonPosition value) {
    switch (value) {
        case EditorButtonPosition::TopLeft:
            return "TopLeft";
        case EditorButtonPosition::TopCenter:
            return "TopCenter";
        case EditorButtonPosition::TopRight:
            return "TopRight";
        case EditorButtonPosition::BottomLeft:
            return "BottomLeft";
        case EditorButtonPosition::BottomCenter:
            return "BottomCenter";
        case EditorButtonPosition::BottomRight:
            return "BottomRight";
    }
    // A number outside the named positions, for instance one cast from stored data, comes out as
    // its decimal value.
    return std::to_string(static_cast<int32_t>(value));
}

// The resource is tried first, then the asset singleton; the result can still be null when neither
// gives one. The template check runs on each call, not just after loading, so settings whose
// generic cell template is missing get their templates built before they are returned.
InGameEditor* InGameEditor::Instance() {
    auto& state = Engine::HostLocal<EditorState>::Get();
    if (!state.instance) {
        InGameEditor* found = Engine::Resources::Load<InGameEditor>(ResourcePath);
        if (!found) found = AssetSingleton<InGameEditor>::Instance();
        state.instance = found;
    }
    InGameEditor* settings = state.instance.get();
    // The templates are authoring data the asset file cannot hold: made once per host.
    if (settings && !settings->templateRefs.genericCellTemplate)
        InGameEditorTemplates::Build(settings->templateRefs);
    return settings;
}

// Looks for a panel that is a prefab or lies outside the scene, since a panel live in the scene is
// the one in use and not a source for copies. The first match is remembered.
InGameEditorUI* InGameEditor::EditorUITemplate() {
    if (!templateRefs.editorUITemplate)
        for (InGameEditorUI* panel : Engine::FindObjectsOfType<InGameEditorUI>(true))
            if (!Tools::Extensions::SceneObjectExtensions::IsSceneObject(panel->sceneObject()) ||
                panel->sceneObject()->isPrefab()) {
                templateRefs.editorUITemplate = panel;
                break;
            }
    return templateRefs.editorUITemplate.get();
}

// Returns the stored panel, else adopts a live one already in the scene, else copies the template.
// Users who are not staff get only a panel that is already stored, and nothing is created for
// them.
InGameEditorUI* InGameEditor::EditorCanvas() {
    if (_editorCanvas || !ConsoleLinks::IsStaff()) return _editorCanvas.get();
    for (InGameEditorUI* panel : Engine::FindObjectsOfType<InGameEditorUI>(false))
        if (!panel->sceneObject()->isPrefab() && panel->IsDestroyRequested() == false) {
            _editorCanvas = panel;
            return panel;
        }
    if (InGameEditorUI* source = EditorUITemplate()) {
        // Copied inactive: the copy's start-up must not run (and ask for the panel) before it is stored.
        Engine::SceneObject* templateObject = source->sceneObject();
        const bool wasActive = templateObject->activeSelf();
        templateObject->SetActive(false);
        InGameEditorUI* copy = Engine::Instantiate(source);
        // The template gets its earlier state back, while the copy stays inactive until
        // OnGameStart activates it.
        templateObject->SetActive(wasActive);
        if (copy) {
            std::string name = copy->sceneObject()->name();
            // Seven is the length of "(Clone)". The loop removes each occurrence, so
            // "Panel(Clone)(Clone)" becomes "Panel".
            for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
            copy->sceneObject()->SetName(name);
        }
        _editorCanvas = copy;
    }
    return _editorCanvas.get();
}

void InGameEditor::OnGameStartStatic() {
    // Asked first, so that nothing of the editor (not even its templates) exists for other users.
    if (!ConsoleLinks::IsStaff()) return;
    if (InGameEditor* settings = Instance()) settings->OnGameStart();
}

void InGameEditor::OnGameStart() {
    // Checked again for callers that come here directly and not through OnGameStartStatic.
    if (!ConsoleLinks::IsStaff()) return;
    // The actions run on later frames, so they hold a Ref and look the settings up again instead
    // of capturing this.
    Engine::Ref<InGameEditor> self(this);
    auto sequence = Services::DevTools::Sequence::Create();
    sequence->AddFrameDelay(1)
        .AddAction([self] {
            InGameEditor* settings = self.get();
            InGameEditorUI* panel = settings ? settings->EditorCanvas() : nullptr;
            if (!panel) return;
            Engine::SceneObject* object = panel->sceneObject();
            // The panel is moved to the top of the hierarchy before it is marked to outlive stage
            // changes.
            object->transform()->SetParent(nullptr, false);
            object->SetActive(true);
            Engine::DontDestroyOnLoad(object);
            // Hides only the main view and background; the panel object itself stays active while
            // its rows and console are set up.
            settings->Hide();
            panel->CreateUI();
            panel->SetupConsole();
            if (!Engine::UI::EventSystem::current()) Engine::UI::EventSystem::EnsureCurrent();
        })
        .AddFrameDelay(1)
        .AddAction([self] {
            // The layout is rebuilt one frame after CreateUI. It reads the stored panel directly,
            // so this step cannot create one if the first action found none.
            InGameEditor* settings = self.get();
            InGameEditorUI* panel = settings ? settings->_editorCanvas.get() : nullptr;
            if (!panel || !panel->editor) return;
            if (auto* rect = panel->editor->rectTransform())
                Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        });
    sequence->Run(0);
}

// The saved choice is read before UpdatePrefsView applies it, and true is used when nothing was
// saved, so the console comes up first. CreateUI has already run at start and runs again on each
// Show, so it has to cope with repeated calls.
void InGameEditor::Show() {
    InGameEditorUI* panel = _editorCanvas.get();
    if (!panel) return;
    if (auto* o = panel->mainView.get()) o->SetActive(true);
    if (auto* o = panel->background.get()) o->SetActive(true);
    displayConsoleByDefault = DataCache::GetBool(DISPLAY_CONSOLE_BY_DEFAULT_KEY, true);
    UpdatePrefsView();
    panel->CreateUI();
    panel->UpdateFavoriteView();
    if (LogSystem* console = LogSystem::GetInstance()) console->Open();
}

void InGameEditor::Hide() {
    InGameEditorUI* panel = _editorCanvas.get();
    if (!panel) return;
    if (auto* o = panel->mainView.get()) o->SetActive(false);
    if (auto* o = panel->background.get()) o->SetActive(false);
}

void InGameEditor::UpdatePrefsView() {
    ApplyPrefsView(displayConsoleByDefault);
}

// Shows one of the two views without saving the choice. True selects the console: its container,
// elements and footer appear and the editor's are hidden. The button of the view on display is
// disabled and its image shown, so only the other view can be chosen.
void InGameEditor::ApplyPrefsView(bool b) {
    InGameEditorUI* panel = _editorCanvas.get();
    if (!panel) return;
    auto show = [](const Engine::Ref<Engine::SceneObject>& o, bool active) {
        if (auto* p = o.get()) p->SetActive(active);
    };
    show(panel->editor, !b);
    show(panel->editorFooter, !b);
    show(panel->consoleFooter, b);
    show(panel->logContainer, b);
    show(panel->consoleElements, b);
    if (auto* button = panel->parametersButton.get()) button->SetInteractable(b);
    show(panel->parametersImage, !b);
    if (auto* button = panel->logsButton.get()) button->SetInteractable(!b);
    show(panel->logsImage, b);
}

// Flips the view, saves it and updates the field, so the next Show opens the same view. From true,
// the editor appears and false is saved.
void InGameEditor::Switch() {
    if (!_editorCanvas) return;
    const bool toConsole = !displayConsoleByDefault;
    ApplyPrefsView(toConsole);
    DataCache::SetBool(DISPLAY_CONSOLE_BY_DEFAULT_KEY, toConsole);
    displayConsoleByDefault = toConsole;
    // The console's viewport is updated only after ApplyPrefsView has made its container active.
    if (toConsole)
        if (LogSystem* console = LogSystem::GetInstance()) console->UpdateViewport();
}

// --- scans ---

std::vector<const Type*> InGameEditor::FindExposedClasses() {
    std::vector<const Type*> out;
    const Type& marker = Platform::Reflection::TypeOf<ExposeClassAttribute>();
    for (const Type* t : Tools::Runtime::PostProcess::TypesGetter::GetAllTypes())
        if (t->IsDefined(marker, true)) out.push_back(t);
    return out;
}

// The three member scans differ only in the member list and marker they use. The scanned type goes
// into each record, so its favourite key names that class even for a member declared in a base.
std::vector<std::shared_ptr<ExposedFieldRepresentation>> InGameEditor::FindExposedFields(const Type& type) {
    return Scan<ExposedFieldRepresentation, Platform::Reflection::FieldInfo, ExposeFieldAttribute>(
        type, type.GetFields(kAllMembers));
}

std::vector<std::shared_ptr<ExposedPropertyRepresentation>> InGameEditor::FindExposedProperties(
    const Type& type) {
    return Scan<ExposedPropertyRepresentation, Platform::Reflection::PropertyInfo, ExposePropertyAttribute>(
        type, type.GetProperties(kAllMembers));
}

std::vector<std::shared_ptr<ExposedMethodRepresentation>> InGameEditor::FindExposedMethods(const Type& type) {
    return Scan<ExposedMethodRepresentation, Platform::Reflection::MethodInfo, ExposeMethodAttribute>(
        type, type.GetMethods(kAllMembers));
}

}  // namespace Pelnor::InGame::Editor

ENGINE_START_HOOK(AfterFirstStage, Pelnor::InGame::Editor::InGameEditor::OnGameStartStatic);

// These names match the ones ToString returns, so a new position has to be added in both places.
REFLECT_ENUM(Pelnor::InGame::Editor::EditorButtonPosition, "Pelnor.InGame.Editor.EditorButtonPosition") {
    using P = Pelnor::InGame::Editor::EditorButtonPosition;
    value("TopLeft", P::TopLeft);
    value("TopCenter", P::TopCenter);
    value("TopRight", P::TopRight);
    value("BottomLeft", P::BottomLeft);
    value("BottomCenter", P::BottomCenter);
    value("BottomRight", P::BottomRight);
}

REFLECT_TYPE(Pelnor::InGame::Editor::InGameEditor::OpenEditorButtonVariables,
             "Pelnor.InGame.Editor.InGameEditor+OpenEditorButtonVariables") {
    field("enabled", &Self::enabled);
    field("position", &Self::position);
    field("isInvisible", &Self::isInvisible);
}

REFLECT_TYPE(Pelnor::InGame::Editor::InGameEditor::ShowFPS, "Pelnor.InGame.Editor.InGameEditor+ShowFPS") {
    field("enabled", &Self::enabled);
}

// Only the authored settings are registered. The templates and the stored panel are left out
// because they are made or found at run time. Show overwrites displayConsoleByDefault with the
// saved choice, so a value from the asset lasts at most until the panel is next shown.
REFLECT_TYPE(Pelnor::InGame::Editor::InGameEditor, "Pelnor.InGame.Editor.InGameEditor", Engine::Asset) {
    field("openEditorButtonVariables", &Self::openEditorButtonVariables);
    field("showFPSCounter", &Self::showFPSCounter);
    field("displayConsoleByDefault", &Self::displayConsoleByDefault);
}
