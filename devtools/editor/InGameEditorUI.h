// The in-game editor's panel: two tabs (the parameters tree and the log console), the favourites
// strip above the tree, the open button and the frame-rate counter. It keeps the discovery caches
// (marked classes and their member records, filled once and kept while the panel lives), rebuilds
// every row from the live instances on each opening, folds groups and instance nodes, and copies
// starred rows into the strip. Layout rebuilds asked for in a burst collapse into one routine.
// A panel that exists without staff rights removes itself two frames after it is enabled.
// Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devtools/editor/CellTree.h"
#include "devtools/editor/ExposedRepresentations.h"
#include "devtools/editor/InGameEditor.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Pelnor::InGame::Editor {

class InGameEditorCell;
class LogSystem;

class InGameEditorUI : public Engine::Behaviour {
    ENGINE_CLONEABLE(InGameEditorUI)
public:
    struct OpenButtonRefs {
        Engine::Ref<Engine::RectTransform> openButtonRectTransform;
        Engine::Ref<Engine::UI::CanvasGroup> openButtonCanvasGroup;
        Engine::Ref<Engine::SceneObject> squareSprite, rectSprite;
    };
    struct FPSCounterRef {
        Engine::Ref<Engine::SceneObject> fpsCounter;
    };

    InGameEditorUI() = default;
    InGameEditorUI(const InGameEditorUI& other);

    OpenButtonRefs openButtonRefs;
    FPSCounterRef fpsCounterRef;
    std::vector<const Platform::Reflection::Type*> classes;
    CellTree tree;
    float cellHeight = -1;
    bool toogle = false;  // the favourites strip is folded
    // The starred rows' copies per member record, then per object (by id, so a copy never answers
    // for another object made at its address).
    std::vector<std::pair<const ParentExposedRepresentation*,
                          std::vector<std::pair<Engine::Ref<Engine::Object>, Engine::Ref<InGameEditorCell>>>>>
        favoriteCells;
    std::vector<std::pair<const ParentExposedRepresentation*, Engine::Ref<InGameEditorCell>>>
        favoriteStaticCells;
    Engine::Ref<Engine::SceneObject> mainView, background;
    Engine::Ref<Engine::Transform> cellsHolder;
    Engine::Ref<Engine::SceneObject> editor, consoleElements, logContainer, editorFooter, consoleFooter;
    Engine::Ref<Engine::SceneObject> favoriteView;
    Engine::Ref<Engine::RectTransform> scrollViewRectTransform;
    Engine::Ref<Engine::Transform> favCellsHolder;
    Engine::Ref<Engine::Transform> favoriteToggleImgTransform;
    float maxCells = 5;
    Engine::Ref<Engine::UI::Button> parametersButton, logsButton;
    Engine::Ref<Engine::SceneObject> parametersImage, logsImage;
    bool isWaitingToRebuild = false, isWaitingToRebuildFavorite = false;
    // Bound in the template: the open button, the close button, the fold-all buttons and the
    // strip's fold button.
    Engine::Ref<Engine::UI::Button> openButton, closeButton, foldGroupsButton, foldInstancesButton,
        favoriteToggleButton;
    // The console held in the console tab; the close button closes through it, so that its rows
    // are dropped and it stops reloading while hidden.
    Engine::Ref<LogSystem> logSystem;

    // Discovery caches.
    const std::vector<const Platform::Reflection::Type*>& GetExposedTypes();
    const std::vector<std::shared_ptr<ExposedFieldRepresentation>>& GetExposedFields(
        const Platform::Reflection::Type& type);
    const std::vector<std::shared_ptr<ExposedPropertyRepresentation>>& GetExposedProperties(
        const Platform::Reflection::Type& type);
    const std::vector<std::shared_ptr<ExposedMethodRepresentation>>& GetExposedMethods(
        const Platform::Reflection::Type& type);
    // The live instances of a marked class: its scene components, or its loaded settings assets.
    std::vector<Engine::Object*> GetInstancesOfType(const Platform::Reflection::Type& type) const;

    void SetupButton(const InGameEditor::OpenEditorButtonVariables& variables);
    void SetupFPSCounter(const InGameEditor::ShowFPS& variable);
    // Puts the log console (the one running, else a new one) in the console tab and lets its
    // show, hide and switch buttons drive the panel.
    void SetupConsole();
    void CreateUI();
    void RebuildLayout();
    void RebuildFavoriteLayout();
    // Layout rebuilds made so far (each one over the tree's or the strip's holder).
    int32_t LayoutRebuildCount() const { return layoutRebuilds; }

    // The tree.
    void CreateClassesCells();
    static std::string GetInstanceName(const Engine::Object* instance);
    void SetAllGroupsVisibility(bool visible);
    void SetGroupVisibility(const std::string& groupName, bool visible, bool forceRebuildLayout);
    void ToggleAllGroupsVisibility();
    void ToggleGroupVisibility(const std::string& groupName, bool forceRebuildLayout);
    void SetAllInstancesVisibility(bool visible);
    void SetInstanceVisibility(CellGroupInstance* node, bool visible, bool forceRebuildLayout);
    void SetInstanceVisibility(const Engine::Ref<Engine::Object>& o, bool visible,
                               const std::optional<std::string>& groupName, bool forceRebuildLayout);
    void ToggleAllInstancesVisibility();
    void ToggleInstanceVisibility(const Engine::Ref<Engine::Object>& o,
                                  const std::optional<std::string>& groupName, bool forceRebuildLayout);
    void ToggleInstanceVisibility(CellGroupInstance* node, bool forceRebuildLayout);

    // Favourites.
    void AddFavorite(const RepresentationPtr& representation, Engine::Object* instance);
    void RemoveFavorite(const RepresentationPtr& representation, const Engine::Object* instance);
    InGameEditorCell* GetOrCreateFavoriteCell(const RepresentationPtr& representation,
                                              Engine::Object* instance);
    void RemoveFavoriteCell(const RepresentationPtr& representation, const Engine::Object* instance);
    std::vector<std::pair<Engine::Ref<Engine::Object>, Engine::Ref<InGameEditorCell>>>&
    GetOrCreateFavoriteDictionary(const RepresentationPtr& representation);
    int32_t GetFavoriteCount() const;
    void UpdateFavoriteView();
    void EnableFavoriteView(bool enable);
    void ToggleFavoriteShrink();
    float GetCalculatedFavoritescrollViewHeight() const;
    void SetFavoriteScrollViewHeight(float height);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine RebuildLayoutOnLateFrame();
    Engine::Routine RebuildFavoriteLayoutOnLateFrame();
    Engine::Routine DestroyAfterTwoFrames();
    void Rebuild(Engine::Transform* holder);

    std::optional<std::vector<const Platform::Reflection::Type*>> _exposedTypes;
    std::vector<std::pair<const Platform::Reflection::Type*,
                          std::vector<std::shared_ptr<ExposedFieldRepresentation>>>>
        _exposedFields;
    std::vector<std::pair<const Platform::Reflection::Type*,
                          std::vector<std::shared_ptr<ExposedPropertyRepresentation>>>>
        _exposedProperties;
    std::vector<std::pair<const Platform::Reflection::Type*,
                          std::vector<std::shared_ptr<ExposedMethodRepresentation>>>>
        _exposedMethods;
    int32_t layoutRebuilds = 0;
};

}  // namespace Pelnor::InGame::Editor
