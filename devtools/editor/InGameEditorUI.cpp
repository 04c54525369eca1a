/*
 * Runs the in-game editor's panel: it scans the exposed classes, builds a foldable tree of rows
 * with one row per member and live instance, and keeps a strip of favourite copies above a maximum
 * height. CreateUI is the full rebuild: it destroys the old rows, refills the tree from the cached
 * scans, folds everything and then sizes the strip. Fold and favourite changes end in a layout
 * request, which a routine serves over several frames, with a flag merging requests made
 * meanwhile. Button presses and console events go through the InGameEditor singleton, so both tabs
 * share one show, hide and switch path.
 */
#include "devtools/editor/InGameEditorUI.h"

#include <algorithm>

#include "devtools/console/ConsoleLinks.h"
#include "devtools/console/LogConsoleBuilder.h"
#include "devtools/console/LogSystem.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/InGameEditorTemplates.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/LayoutUtility.h"
#include "foundation/extensions/SceneHelpers.h"
#include "foundation/extensions/TypesGetter.h"

namespace Pelnor::InGame::Editor {

namespace {
using Tools::Runtime::PostProcess::TypesGetter::GetSimpleName;

// Looks a type up by address with a linear search and scans it on the first request only; an empty
// result is cached as well. The returned reference points into the cache vector, so scanning
// another type through the same cache can move it. Use or copy the records before the next call.
template <class Records>
const Records& CachedScan(std::vector<std::pair<const Platform::Reflection::Type*, Records>>& cache,
                          const Platform::Reflection::Type& type,
                          Records (*scan)(const Platform::Reflection::Type&)) {
    for (auto& [t, records] : cache)
        if (t == &type) return records;
    cache.emplace_back(&type, scan(type));
    return cache.back().second;
}

// A null holder is ignored, so callers can pass an unset reference straight from get().
void DestroyChildren(Engine::Transform* holder) {
    if (!holder) return;
    Tools::Extensions::TransformUtils::ForAllChildren(holder, [](Engine::Transform* child) {
        Kernix::Tools::Extensions::ComponentExtensions::ForceDestroy(child, child->sceneObject());
    });
}
}  // namespace

// Copies only the references set up on the template, plus maxCells. The tree, favourites, scan
// caches, console link and pending-rebuild flags are left out, so a clone starts without rows and
// makes its own. A new template reference has to be added here and in RemapReferences, or the
// clone loses it or keeps pointing at the template's object.
InGameEditorUI::InGameEditorUI(const InGameEditorUI& other)
    : Behaviour(other),
      openButtonRefs(other.openButtonRefs),
      fpsCounterRef(other.fpsCounterRef),
      mainView(other.mainView),
      background(other.background),
      cellsHolder(other.cellsHolder),
      editor(other.editor),
      consoleElements(other.consoleElements),
      logContainer(other.logContainer),
      editorFooter(other.editorFooter),
      consoleFooter(other.consoleFooter),
      favoriteView(other.favoriteView),
      scrollViewRectTransform(other.scrollViewRectTransform),
      favCellsHolder(other.favCellsHolder),
      favoriteToggleImgTransform(other.favoriteToggleImgTransform),
      maxCells(other.maxCells),
      parametersButton(other.parametersButton),
      logsButton(other.logsButton),
      parametersImage(other.parametersImage),
      logsImage(other.logsImage),
      openButton(other.openButton),
      closeButton(other.closeButton),
      foldGroupsButton(other.foldGroupsButton),
      foldInstancesButton(other.foldInstancesButton),
      favoriteToggleButton(other.favoriteToggleButton) {}

// Right after copying, the references still name the source's objects; the map turns them into the
// clone's counterparts. maxCells is a plain number and needs no entry.
void InGameEditorUI::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(openButtonRefs.openButtonRectTransform);
    map.Remap(openButtonRefs.openButtonCanvasGroup);
    map.Remap(openButtonRefs.squareSprite);
    map.Remap(openButtonRefs.rectSprite);
    map.Remap(fpsCounterRef.fpsCounter);
    for (auto* r : {&mainView, &background, &editor, &consoleElements, &logContainer, &editorFooter,
                    &consoleFooter, &favoriteView, &parametersImage, &logsImage})
        map.Remap(*r);
    map.Remap(cellsHolder);
    map.Remap(scrollViewRectTransform);
    map.Remap(favCellsHolder);
    map.Remap(favoriteToggleImgTransform);
    for (auto* b : {&parametersButton, &logsButton, &openButton, &closeButton, &foldGroupsButton,
                    &foldInstancesButton, &favoriteToggleButton})
        map.Remap(*b);
}

// Buttons missing from the template are skipped. Each subscription is made with this panel as its
// owner.
void InGameEditorUI::Awake() {
    auto bind = [this](Engine::Ref<Engine::UI::Button>& button, auto action) {
        if (auto* b = button.get()) b->onClick.Subscribe(this, action);
    };
    bind(openButton, [] { InGameEditor::Instance()->Show(); });
    // With a console attached, closing goes through it, and its onPanelHide event, wired in
    // SetupConsole, hides the editor. Without one the editor is hidden directly.
    bind(closeButton, [this] {
        if (LogSystem* console = logSystem.get())
            console->Hide();
        else
            InGameEditor::Instance()->Hide();
    });
    // Both tab buttons run the same Switch; neither says which tab it stands for.
    bind(parametersButton, [] { InGameEditor::Instance()->Switch(); });
    bind(logsButton, [] { InGameEditor::Instance()->Switch(); });
    bind(foldGroupsButton, [this] { ToggleAllGroupsVisibility(); });
    bind(foldInstancesButton, [this] { ToggleAllInstancesVisibility(); });
    bind(favoriteToggleButton, [this] { ToggleFavoriteShrink(); });
}

// For staff, the stored button and counter settings are applied to the panel that the singleton
// reports, not necessarily to this object. For everyone else the panel removes itself.
void InGameEditorUI::OnEnable() {
    if (ConsoleLinks::IsStaff()) {
        InGameEditor* settings = InGameEditor::Instance();
        if (InGameEditorUI* panel = settings->EditorCanvas()) {
            panel->SetupButton(settings->openEditorButtonVariables);
            panel->SetupFPSCounter(settings->showFPSCounter);
        }
        return;
    }
    StartRoutine(DestroyAfterTwoFrames());
}

// Each null yield waits one frame: enabled on frame 10, the object is destroyed on frame 12.
Engine::Routine InGameEditorUI::DestroyAfterTwoFrames() {
    co_yield nullptr;
    co_yield nullptr;
    Engine::Destroy(sceneObject());
}

// --- discovery ---

const std::vector<const Platform::Reflection::Type*>& InGameEditorUI::GetExposedTypes() {
    // Scanned once per panel, so later CreateUI calls reuse the same list of classes.
    if (!_exposedTypes) _exposedTypes = InGameEditor::FindExposedClasses();
    return *_exposedTypes;
}

const std::vector<std::shared_ptr<ExposedFieldRepresentation>>& InGameEditorUI::GetExposedFields(
    const Platform::Reflection::Type& type) {
    // The cache also keeps the records alive at fixed addresses, which matters because the
    // favourites lists identify a record by its raw pointer.
    return CachedScan(_exposedFields, type, &InGameEditor::FindExposedFields);
}

const std::vector<std::shared_ptr<ExposedPropertyRepresentation>>& InGameEditorUI::GetExposedProperties(
    const Platform::Reflection::Type& type) {
    return CachedScan(_exposedProperties, type, &InGameEditor::FindExposedProperties);
}

const std::vector<std::shared_ptr<ExposedMethodRepresentation>>& InGameEditorUI::GetExposedMethods(
    const Platform::Reflection::Type& type) {
    return CachedScan(_exposedMethods, type, &InGameEditor::FindExposedMethods);
}

// Returns the live objects whose members can be edited. Matching is by assignability, so instances
// of derived classes count too. A type that is neither a component nor a settings asset is logged
// and gives an empty list, which in CreateClassesCells means no rows.
std::vector<Engine::Object*> InGameEditorUI::GetInstancesOfType(
    const Platform::Reflection::Type& type) const {
    std::vector<Engine::Object*> out;
    if (type.IsComponent()) {
        // Prefabs are filtered out because the templates are prefabs themselves; only components
        // of objects in a scene are listed.
        for (Engine::Component* c : Engine::FindAllComponents(true))
            if (type.IsAssignableFrom(Platform::Reflection::TypeOfObject(*c)) &&
                Tools::Extensions::SceneObjectExtensions::IsSceneObject(c->sceneObject()) &&
                !c->sceneObject()->isPrefab())
                out.push_back(c);
    } else if (type.IsSettingsAsset()) {
        // Only assets already loaded are found; nothing is loaded here.
        for (Engine::Asset* a : Engine::Resources::LoadedAssets())
            if (type.IsAssignableFrom(Platform::Reflection::TypeOfObject(*a))) out.push_back(a);
    } else {
        Engine::Debug::Log("Could not find instances of '" + GetSimpleName(type) +
                           "': This type is not supported yet!");
    }
    return out;
}

// --- open button and counter ---

void InGameEditorUI::SetupButton(const InGameEditor::OpenEditorButtonVariables& variables) {
    // The order matters: a disabled button is switched off and the rest is skipped, so enabling it
    // again needs another call to get its placement. An invisible button stays active and only has
    // its alpha set to 0.
    Engine::RectTransform* rect = openButtonRefs.openButtonRectTransform.get();
    if (!rect) return;
    rect->sceneObject()->SetActive(variables.enabled);
    if (!variables.enabled) return;
    if (auto* group = openButtonRefs.openButtonCanvasGroup.get())
        group->SetAlpha(variables.isInvisible ? 0 : 1);
    struct Placement {
        Engine::Vector2 anchor;
        bool square;
        Engine::Vector2 size;
    };
    Placement p;
    switch (variables.position) {
        case EditorButtonPosition::TopLeft:
            p = {{0, 1}, true, {200, 200}};
            break;
        case EditorButtonPosition::TopCenter:
            p = {{0.5f, 1}, false, {600, 162}};
            break;
        case EditorButtonPosition::TopRight:
            p = {{1, 1}, true, {200, 200}};
            break;
        case EditorButtonPosition::BottomLeft:
            p = {{0, 0}, true, {200, 200}};
            break;
        case EditorButtonPosition::BottomCenter:
            p = {{0.5f, 0}, false, {600, 162}};
            break;
        case EditorButtonPosition::BottomRight:
            p = {{1, 0}, true, {200, 200}};
            break;
        // An unknown position keeps the previous placement and sprite, though the active state and
        // alpha above have already been applied.
        default:
            return;
    }
    if (auto* o = openButtonRefs.squareSprite.get()) o->SetActive(p.square);
    if (auto* o = openButtonRefs.rectSprite.get()) o->SetActive(!p.square);
    // Pivot and both anchors share one point, so with a zero position the button sits flush
    // against its edge and grows inwards. TopRight {1, 1} covers the 200 x 200 units left of and
    // below the corner; BottomCenter {0.5, 0} reaches 300 units to each side of the middle and 162
    // up.
    rect->SetPivot(p.anchor);
    rect->SetAnchorMin(p.anchor);
    rect->SetAnchorMax(p.anchor);
    // Offsets: the lower corner at the anchor, the upper one a size away.
    rect->SetSizeDelta(p.size);
    rect->SetAnchoredPosition({0, 0});
}

void InGameEditorUI::SetupFPSCounter(const InGameEditor::ShowFPS& variable) {
    if (auto* o = fpsCounterRef.fpsCounter.get()) o->SetActive(variable.enabled);
}

// Moves the log console into the logs tab, reusing the existing console or building one. Without a
// tab, console or panel it stops early and logSystem stays as it was, so the close button keeps
// its direct path. Call it once per panel, since each call adds a holder and three subscriptions.
void InGameEditorUI::SetupConsole() {
    Engine::SceneObject* tab = logContainer.get();
    if (!tab) return;
    LogSystem* console = LogSystem::GetInstance();
    if (!console) console = LogConsoleBuilder::Build();
    if (!console || !console->panel) return;
    logSystem = console;
    // The console is drawn for a screen 540 wide: scaled to the tab's width, as tall as the tab.
    Engine::SceneObject* holder = Engine::SceneObject::CreateUI("Console", tab->transform());
    auto& scaler = holder->AddComponent<ReferenceScaler>();
    scaler.referenceWidth = LogConsoleBuilder::DesignWidth;
    // The width is assigned after AddComponent returns, so a fit made during Awake could only have
    // used the default 1080. Fitting again applies the console's own width before the panel is
    // attached.
    scaler.Fit();
    console->panel->transform()->SetParent(holder->transform(), false);
    console->panel->SetActive(true);  // the tab shows and hides it from now on
    // Console events are passed on to the editor, so showing, hiding or switching from the console
    // moves the whole panel.
    console->onPanelShow.Subscribe(this, [] { InGameEditor::Instance()->Show(); });
    console->onPanelHide.Subscribe(this, [] { InGameEditor::Instance()->Hide(); });
    console->onPanelSwitch.Subscribe(this, [] { InGameEditor::Instance()->Switch(); });
}

// --- rebuilds ---

void InGameEditorUI::CreateUI() {
    float height = 0;
    if (auto* row = InGameEditor::Instance()->templateRefs.cellTemplate.get())
        if (auto* rect = row->sceneObject()->rectTransform()) height = rect->rect().height;
    // The row height sizes the favourites strip. The fallback of 156 equals kRowHeight and covers
    // a missing template or one without a measured height.
    cellHeight = height > 0 ? height : 156;
    // Rows and bookkeeping go together: if the favourites entries stayed, GetOrCreateFavoriteCell
    // would find them and return the old references instead of making new rows.
    DestroyChildren(cellsHolder.get());
    DestroyChildren(favCellsHolder.get());
    favoriteCells.clear();
    favoriteStaticCells.clear();
    classes = GetExposedTypes();
    CreateClassesCells();
    // Folding needs the finished tree, so it follows CreateClassesCells. Both calls ask for a
    // layout rebuild, and the waiting flag merges them into one routine.
    SetAllGroupsVisibility(false);
    SetAllInstancesVisibility(false);
    UpdateFavoriteView();
}

// Lays the rows out, sets the holder's height to what they need, then lays them out again inside
// the new height. The first pass is needed for the preferred height to reflect the current rows.
// Axis 1 is the vertical one.
void InGameEditorUI::Rebuild(Engine::Transform* holder) {
    ++layoutRebuilds;
    auto* rect = dynamic_cast<Engine::RectTransform*>(holder);
    if (!rect) return;
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // The holders are scroll contents: as tall as their rows.
    rect->SetSizeWithCurrentAnchors(1, Engine::UI::LayoutUtility::GetPreferredHeight(rect));
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Requests made while a routine is waiting are dropped, because its remaining passes pick up their
// changes.
void InGameEditorUI::RebuildLayout() {
    if (isWaitingToRebuild) return;
    isWaitingToRebuild = true;
    StartRoutine(RebuildLayoutOnLateFrame());
}

void InGameEditorUI::RebuildFavoriteLayout() {
    if (isWaitingToRebuildFavorite) return;
    isWaitingToRebuildFavorite = true;
    StartRoutine(RebuildFavoriteLayoutOnLateFrame());
}

// Runs three passes, since sizes can still settle after rows are created or folded. Started on
// frame 10, it rebuilds at once, at the end of frame 11 and at the end of frame 12. The flag is
// cleared only after the last pass.
Engine::Routine InGameEditorUI::RebuildLayoutOnLateFrame() {
    Rebuild(cellsHolder.get());
    co_yield nullptr;
    co_yield Engine::WaitForEndOfFrame{};
    Rebuild(cellsHolder.get());
    co_yield nullptr;
    co_yield Engine::WaitForEndOfFrame{};
    Rebuild(cellsHolder.get());
    isWaitingToRebuild = false;
}

// The same three passes for the strip, with a flag of its own so that both holders can be pending
// at once.
Engine::Routine InGameEditorUI::RebuildFavoriteLayoutOnLateFrame() {
    Rebuild(favCellsHolder.get());
    co_yield nullptr;
    co_yield Engine::WaitForEndOfFrame{};
    Rebuild(favCellsHolder.get());
    co_yield nullptr;
    co_yield Engine::WaitForEndOfFrame{};
    Rebuild(favCellsHolder.get());
    isWaitingToRebuildFavorite = false;
}

// --- tree ---

void InGameEditorUI::CreateClassesCells() {
    // Drops all old nodes. CreateUI has destroyed their rows by now, so calling this alone would
    // leave the old rows beside the new ones.
    tree = CellTree();
    for (const Platform::Reflection::Type* type : classes) {
        const std::vector<Engine::Object*> instances = GetInstancesOfType(*type);
        // Fields come first, then properties, then methods, which sets the order in which rows are
        // made. The shared pointers are copied, so no reference into the scan caches is held.
        std::vector<RepresentationPtr> records;
        for (const auto& r : GetExposedFields(*type)) records.push_back(r);
        for (const auto& r : GetExposedProperties(*type)) records.push_back(r);
        for (const auto& r : GetExposedMethods(*type)) records.push_back(r);
        for (const RepresentationPtr& record : records) {
            // A missing or empty group name falls back to the class's simple name. Classes that
            // give the same group name pass the same key to the tree.
            const auto& groupOption = record->exposeAttribute->GroupName;
            const std::string groupName =
                groupOption && !groupOption->empty() ? *groupOption : GetSimpleName(*type);
            // A class without instances gets no rows at all, not even for its static members.
            if (instances.empty()) continue;
            // A static member gets a single row with a null instance. A class with 3 instances, 2
            // ordinary fields and 1 static one makes 2 x 3 + 1 = 7 rows.
            if (record->isStatic) {
                tree.CreateGenericCellFor(*type, record, groupName, nullptr, "STATIC", cellsHolder.get());
                continue;
            }
            for (Engine::Object* instance : instances)
                tree.CreateGenericCellFor(*type, record, groupName, instance, GetInstanceName(instance),
                                          cellsHolder.get());
        }
    }
    // With no rows made, a lone header tells the user so; its arrow is hidden because there is
    // nothing to unfold.
    if (tree.groups.empty()) {
        CellGroup* group = tree.GetOrCreateGroup("NOTHING TO DISPLAY", cellsHolder.get());
        if (auto* header = group->cell.get())
            if (auto* arrow = header->refs.arrowImage.get()) arrow->sceneObject()->SetActive(false);
    }
}

// A component is labelled with its scene object's name, so two components on one object share a
// label. The name is for display; the instance pointer is passed beside it.
std::string InGameEditorUI::GetInstanceName(const Engine::Object* instance) {
    if (!instance) return "STATIC";
    if (auto* component = dynamic_cast<const Engine::Component*>(instance))
        return component->sceneObject()->name();
    if (dynamic_cast<const Engine::Asset*>(instance)) return instance->name();
    return "NO_NAME";
}

// The names are collected first, so the loop does not walk tree.groups while headers change. Each
// header is told not to rebuild, and one request at the end covers them all.
void InGameEditorUI::SetAllGroupsVisibility(bool visible) {
    std::vector<std::string> names;
    for (const auto& [name, group] : tree.groups) names.push_back(name);
    for (const auto& name : names) SetGroupVisibility(name, visible, false);
    RebuildLayout();
}

// An unknown group or a header that no longer exists is silently ignored.
void InGameEditorUI::SetGroupVisibility(const std::string& groupName, bool visible, bool forceRebuildLayout) {
    if (CellGroup* group = tree.GetGroup(groupName))
        if (auto* header = group->cell.get()) header->SetChildrenVisibility(visible, forceRebuildLayout);
}

// Toggles group by group instead of moving all to one state: with A open and B folded, the result
// is A folded and B open.
void InGameEditorUI::ToggleAllGroupsVisibility() {
    std::vector<std::string> names;
    for (const auto& [name, group] : tree.groups) names.push_back(name);
    for (const auto& name : names) ToggleGroupVisibility(name, false);
    RebuildLayout();
}

void InGameEditorUI::ToggleGroupVisibility(const std::string& groupName, bool forceRebuildLayout) {
    if (CellGroup* group = tree.GetGroup(groupName))
        if (auto* header = group->cell.get()) header->ToggleChildrenVisibility(forceRebuildLayout);
}

void InGameEditorUI::SetAllInstancesVisibility(bool visible) {
    for (CellGroupInstance* node : tree.GetAllInstances()) SetInstanceVisibility(node, visible, false);
    RebuildLayout();
}

// Accepts null, so the overload below can pass on a failed tree lookup unchecked.
void InGameEditorUI::SetInstanceVisibility(CellGroupInstance* node, bool visible, bool forceRebuildLayout) {
    if (!node) return;
    if (auto* header = node->cell.get()) header->SetChildrenVisibility(visible, forceRebuildLayout);
}

void InGameEditorUI::SetInstanceVisibility(const Engine::Ref<Engine::Object>& o, bool visible,
                                           const std::optional<std::string>& groupName,
                                           bool forceRebuildLayout) {
    SetInstanceVisibility(tree.GetInstance(o, groupName), visible, forceRebuildLayout);
}

void InGameEditorUI::ToggleAllInstancesVisibility() {
    for (CellGroupInstance* node : tree.GetAllInstances()) ToggleInstanceVisibility(node, false);
    RebuildLayout();
}

void InGameEditorUI::ToggleInstanceVisibility(const Engine::Ref<Engine::Object>& o,
                                              const std::optional<std::string>& groupName,
                                              bool forceRebuildLayout) {
    ToggleInstanceVisibility(tree.GetInstance(o, groupName), forceRebuildLayout);
}

void InGameEditorUI::ToggleInstanceVisibility(CellGroupInstance* node, bool forceRebuildLayout) {
    if (!node) return;
    if (auto* header = node->cell.get()) header->ToggleChildrenVisibility(forceRebuildLayout);
}

// --- favourites ---

std::vector<std::pair<Engine::Ref<Engine::Object>, Engine::Ref<InGameEditorCell>>>&
InGameEditorUI::GetOrCreateFavoriteDictionary(const RepresentationPtr& representation) {
    // Records are compared by address, not by name. The returned reference lasts only until
    // another record is added to favoriteCells.
    for (auto& [record, copies] : favoriteCells)
        if (record == representation.get()) return copies;
    favoriteCells.emplace_back(
        representation.get(),
        std::vector<std::pair<Engine::Ref<Engine::Object>, Engine::Ref<InGameEditorCell>>>{});
    return favoriteCells.back().second;
}

// Finds the favourite copy of a row or makes one. Instance members are keyed by record and object,
// static ones by record alone in a separate list. Copies go straight under favCellsHolder and are
// not entered in the tree, so folding groups leaves them alone.
InGameEditorCell* InGameEditorUI::GetOrCreateFavoriteCell(const RepresentationPtr& representation,
                                                          Engine::Object* instance) {
    if (!representation) return nullptr;
    auto make = [&] {
        return CellGroupInstance::CreateGenericCellFor(*representation->type, representation, instance,
                                                       favCellsHolder.get(), true);
    };
    if (instance) {
        auto& copies = GetOrCreateFavoriteDictionary(representation);
        for (auto& [o, row] : copies)
            if (o == instance) return row.get();
        InGameEditorCell* row = make();
        copies.emplace_back(instance, row);
        return row;
    }
    for (auto& [record, row] : favoriteStaticCells)
        if (record == representation.get()) return row.get();
    InGameEditorCell* row = make();
    favoriteStaticCells.emplace_back(representation.get(), row);
    return row;
}

// Adding the same favourite twice is harmless: the existing row is found and the count does not
// change.
void InGameEditorUI::AddFavorite(const RepresentationPtr& representation, Engine::Object* instance) {
    GetOrCreateFavoriteCell(representation, instance);
    UpdateFavoriteView();
}

// The row is looked up before its entry is erased, because the entry holds the reference to it.
// The view is updated last so that it counts the shortened list.
void InGameEditorUI::RemoveFavorite(const RepresentationPtr& representation, const Engine::Object* instance) {
    InGameEditorCell* copy = nullptr;
    if (instance) {
        for (auto& [record, copies] : favoriteCells)
            if (record == representation.get())
                for (auto& [o, row] : copies)
                    if (o == instance) copy = row.get();
    } else {
        for (auto& [record, row] : favoriteStaticCells)
            if (record == representation.get()) copy = row.get();
    }
    if (copy) Kernix::Tools::Extensions::ComponentExtensions::ForceDestroy(copy, copy->sceneObject());
    RemoveFavoriteCell(representation, instance);
    UpdateFavoriteView();
}

// Erases only the bookkeeping; destroying the row and resizing the strip are left to the caller. A
// record whose last copy goes keeps an empty list, which adds nothing to the count.
void InGameEditorUI::RemoveFavoriteCell(const RepresentationPtr& representation,
                                        const Engine::Object* instance) {
    if (instance) {
        for (auto& [record, copies] : favoriteCells)
            if (record == representation.get())
                std::erase_if(copies, [&](const auto& entry) { return entry.first == instance; });
        return;
    }
    std::erase_if(favoriteStaticCells,
                  [&](const auto& entry) { return entry.first == representation.get(); });
}

// Counts rows, not records: 2 static favourites and one field marked on 3 instances give 5.
int32_t InGameEditorUI::GetFavoriteCount() const {
    size_t count = favoriteStaticCells.size();
    for (const auto& [record, copies] : favoriteCells) count += copies.size();
    return static_cast<int32_t>(count);
}

void InGameEditorUI::UpdateFavoriteView() {
    const int32_t count = GetFavoriteCount();
    // With no favourites the strip is hidden and its height is left alone.
    EnableFavoriteView(count > 0);
    if (count == 0) return;
    // toogle is true while the user has the strip folded, so adding or removing a favourite does
    // not unfold it.
    SetFavoriteScrollViewHeight(toogle ? 0 : GetCalculatedFavoritescrollViewHeight());
    RebuildFavoriteLayout();
}

void InGameEditorUI::EnableFavoriteView(bool enable) {
    if (auto* o = favoriteView.get()) o->SetActive(enable);
}

// Decides by the actual height, not by toogle; anything below 1 unit counts as folded. The flag is
// then set to match, for UpdateFavoriteView to read. The icon is at 0 degrees when open and 90
// when folded.
void InGameEditorUI::ToggleFavoriteShrink() {
    auto* view = scrollViewRectTransform.get();
    const float current = view ? view->sizeDelta().y : 0;
    if (current < 1) {
        SetFavoriteScrollViewHeight(GetCalculatedFavoritescrollViewHeight());
        if (auto* icon = favoriteToggleImgTransform.get()) icon->SetLocalEulerAngles({0, 0, 0});
        toogle = false;
    } else {
        SetFavoriteScrollViewHeight(0);
        if (auto* icon = favoriteToggleImgTransform.get()) icon->SetLocalEulerAngles({0, 0, 90});
        toogle = true;
    }
}

// Grows with the rows up to maxCells. With rows of 156 and a maxCells of 3, two favourites give
// 312, while five give 468 and the rest is reached by scrolling.
float InGameEditorUI::GetCalculatedFavoritescrollViewHeight() const {
    const float count = static_cast<float>(GetFavoriteCount());
    return std::min(cellHeight * count, cellHeight * maxCells);
}

// Keeps the width and changes only the y of sizeDelta, the same value ToggleFavoriteShrink reads
// back to tell whether the strip is folded.
void InGameEditorUI::SetFavoriteScrollViewHeight(float height) {
    if (auto* view = scrollViewRectTransform.get()) view->SetSizeDelta({view->sizeDelta().x, height});
}

}  // namespace Pelnor::InGame::Editor
