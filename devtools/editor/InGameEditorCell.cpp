/*
 * Turns a cloned row template into a group header, an instance header or a member row, and carries
 * values between the reflected member and the row's value editor. A Setup call stores the member
 * and the instance; reading, writing and invoking then pass through Target() after a check that a
 * non-static member still has its instance. The star is not kept in the row but in the data cache,
 * under a key built from member and instance, so a row and its copy in the favourites strip agree.
 * Buttons are wired in Awake, and enabling a row repaints its colour, value and star.
 */
#include "devtools/editor/InGameEditorCell.h"

#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorUI.h"
#include "devtools/editor/TypeSerialization.h"
#include "engine/assets/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "foundation/extensions/ColorExtensions.h"
#include "foundation/extensions/KernixRectTrasformExtensions.h"
#include "foundation/extensions/SceneHelpers.h"
#include "foundation/extensions/TypesGetter.h"
#include "services/cache/DataCache.h"

namespace Pelnor::InGame::Editor {

namespace {
using Pelnor::Services::DevTools::Cache::DataCache;
using Tools::Runtime::PostProcess::TypesGetter::GetSimpleName;

const Platform::Reflection::Type& TypeOfInstance(const Engine::Object& o) {
    return Platform::Reflection::TypeOfObject(o);
}
}  // namespace

// Redirects the references from the template's own objects to their counterparts in the clone. A
// new reference into the row's tree must be added here, or clones would keep driving the template.
// The two star sprites are left out on purpose: they are shared assets, not part of the tree.
void InGameEditorCellRefs::Remap(const Engine::CloneMap& map) {
    map.Remap(cellContent);
    map.Remap(cellSubContentHolder);
    map.Remap(indentedContent);
    map.Remap(text);
    map.Remap(button);
    map.Remap(bgRawImage);
    map.Remap(arrowImage);
    map.Remap(favButton);
    map.Remap(favButtonImg);
    map.Remap(methodInvokeButton);
    map.Remap(serializationHolder);
}

void InGameEditorCell::RemapReferences(const Engine::CloneMap& map) {
    refs.Remap(map);
    map.Remap(typeSerialization);
}

void InGameEditorCell::Awake() {
    // Each button is optional because the templates differ: headers have a fold button but no
    // star, member rows the reverse, and only method rows have the call button.
    if (auto* b = refs.favButton.get()) b->onClick.Subscribe(this, [this] { ToggleFavorite(); });
    if (auto* b = refs.button.get()) b->onClick.Subscribe(this, [this] { ToggleChildrenVisibility(); });
    if (auto* b = refs.methodInvokeButton.get())
        b->onClick.Subscribe(this, [this] {
            // The invoked method is arbitrary reflected code; catching here keeps its exception
            // from leaving the click callback.
            try {
                InvokeMethod();
            } catch (const std::exception& e) {
                Engine::Debug::LogException(e);
            }
        });
}

void InGameEditorCell::SetupGroupCell(const std::optional<std::string>& name) {
    const std::string text = name.value_or("");
    sceneObject()->SetName(text);
    if (auto* t = refs.text.get()) {
        t->SetText(text);
        // A named group gets a colour derived from its name, which its instance headers repeat; a
        // group without a name stays white.
        t->SetColor(name ? ColorExtensions::GetUniqueColor(*name, 0.6f, 1) : Engine::Color{1, 1, 1, 1});
    }
    groupName = text;
    SetupIndent(0);
}

void InGameEditorCell::SetupInstanceCell(const std::string& group, Engine::Object* o,
                                         const std::string& txt) {
    sceneObject()->SetName(txt);
    if (auto* t = refs.text.get()) {
        t->SetText(txt);
        // Coloured by the group, not by the row's own text, so that an instance matches the header
        // above it.
        t->SetColor(ColorExtensions::GetUniqueColor(group, 0.6f, 1));
    }
    groupName = group;
    instance = o;
    SetupIndent(1);
}

void InGameEditorCell::SetupIndent(int32_t indentLevel) {
    // Only the indented content moves, by 25 px per level at the default indent size; the
    // background lies outside it and keeps the full row width.
    if (auto* r = refs.indentedContent.get())
        Tools::Extensions::KernixRectTrasformExtensions::SetLeft(
            r, refs.indentSize * static_cast<float>(indentLevel));
}

std::string InGameEditorCell::CellInstanceName() const {
    if (!instance) return "Static";
    if (auto* component = dynamic_cast<Engine::Component*>(instance.get()))
        return component->sceneObject()->name();
    // Components were answered above with their scene object's name; other objects, such as
    // assets, use their own.
    return instance->name();
}

void InGameEditorCell::SetupMemberCell(const Platform::Reflection::Type& type, RepresentationPtr record,
                                       Engine::Object* obj, bool favorite, const std::string& label) {
    // Common part of the three member setups. The instance must be stored before the label is
    // made, because CellInstanceName() reads it: a favourite copy of "speed" on an object named
    // "Hero" reads "[Hero] speed", and without an instance "[Static] speed".
    classType = &type;
    representation = std::move(record);
    instance = obj;
    sceneObject()->SetName(representation->Member()->Name());
    if (auto* t = refs.text.get()) t->SetText(favorite ? "[" + CellInstanceName() + "] " + label : label);
}

void InGameEditorCell::SetupFieldCell(const Platform::Reflection::Type& type,
                                      const std::shared_ptr<ExposedFieldRepresentation>& field,
                                      Engine::Object* obj, bool favorite) {
    if (!field) {
        Engine::Debug::LogError("Field null!!!");
        return;
    }
    fieldInfo = field->field;
    SetupMemberCell(type, field, obj, favorite, field->field->Name());
    // The value editor must already be attached when this runs, otherwise the read-only state is
    // not passed on. A field without a marker counts as editable. The marker only affects the
    // editor widget; SetValue() checks the member itself.
    if (auto* editorWidget = typeSerialization.get()) {
        const auto* marker = field->editableExposeAttribute();
        editorWidget->SetReadOnly(marker && marker->ReadOnly);
    }
    UpdateFavoriteUI();
}

void InGameEditorCell::SetupPropertyCell(const Platform::Reflection::Type& type,
                                         const std::shared_ptr<ExposedPropertyRepresentation>& property,
                                         Engine::Object* obj, bool favorite) {
    if (!property) {
        Engine::Debug::LogError("Property null!!!");
        return;
    }
    propertyInfo = property->property;
    SetupMemberCell(type, property, obj, favorite, property->property->Name());
    if (auto* editorWidget = typeSerialization.get()) {
        const auto* marker = property->editableExposeAttribute();
        editorWidget->SetReadOnly(marker && marker->ReadOnly);
    }
    UpdateFavoriteUI();
}

void InGameEditorCell::SetupMethodCell(const Platform::Reflection::Type& type,
                                       const std::shared_ptr<ExposedMethodRepresentation>& method,
                                       Engine::Object* obj, bool favorite) {
    if (!method) return;
    methodInfo = method->method;
    // The parentheses go into the label only; the scene object is named after the bare member.
    SetupMemberCell(type, method, obj, favorite, method->method->Name() + "()");
    UpdateFavoriteUI();
}

void InGameEditorCell::InvokeMethod() {
    if (!methodInfo) return;
    if (!methodInfo->IsStatic() && !instance) return;  // its instance is gone
    (void)methodInfo->Invoke(Target());
}

// An empty value is the target for static members. A destroyed instance gives the same result, so
// callers have to rule that out for instance members first.
Platform::Value InGameEditorCell::Target() const {
    if (Engine::Object* o = instance.get()) return Platform::Value::Ref(*o);
    return {};
}

const Platform::Reflection::Type* InGameEditorCell::ValueType() const {
    if (fieldInfo) return &fieldInfo->ValueType();
    if (propertyInfo) return &propertyInfo->ValueType();
    return nullptr;
}

Platform::Value InGameEditorCell::Value() const {
    // The cast gives both branches a common base type. A field takes precedence over a property,
    // here as in ValueType() and SetValue().
    const Platform::Reflection::MemberInfo* member =
        fieldInfo ? static_cast<const Platform::Reflection::MemberInfo*>(fieldInfo) : propertyInfo;
    if (!member) return {};
    if (!member->IsStatic() && !instance) return {};  // its instance is gone
    if (fieldInfo) return fieldInfo->GetValue(Target());
    // A property without a getter shows as an empty value instead of being called.
    if (!propertyInfo->CanRead()) return {};
    return propertyInfo->GetValue(Target());
}

void InGameEditorCell::SetValue(const Platform::Value& value) {
    // Writes that cannot succeed are dropped silently: a read-only field, a property without a
    // setter, or an instance member whose object is gone.
    if (fieldInfo) {
        if (fieldInfo->IsReadOnly() || (!fieldInfo->IsStatic() && !instance)) return;
        fieldInfo->SetValue(Target(), value);
    } else if (propertyInfo) {
        if (!propertyInfo->CanWrite() || (!propertyInfo->IsStatic() && !instance)) return;
        propertyInfo->SetValue(Target(), value);
    }
}

void InGameEditorCell::UpdateVisualValue() {
    if (auto* e = typeSerialization.get()) e->DisplayValue(Value());
}

std::string InGameEditorCell::GetFavoriteCacheKey() const {
    // The result for a static member "speed" of class "Hero" is "favorite-Hero.speed_static". The
    // text is the stored cache key, so a change to its format loses the stars saved so far.
    std::string key = representation ? representation->GetFavoriteKey() : std::string();
    key += "_";
    Engine::Object* o = instance.get();
    // No instance: a static member, or an instance that was destroyed (it reads as none).
    if (!o) return key + "static";
    if (auto* component = dynamic_cast<Engine::Component*>(o)) {
        key += Tools::Extensions::SceneObjectExtensions::GetHierarchyName(component->sceneObject()) + "." +
               GetSimpleName(TypeOfInstance(*o));
    } else if (dynamic_cast<Engine::Asset*>(o)) {
        key += GetSimpleName(TypeOfInstance(*o)) + "." + o->name() + "." + std::to_string(o->GetInstanceID());
    }
    return key;
}

// A forced favourite wins over the cache, so a stored false does not unstar it.
bool InGameEditorCell::IsFavorite() const {
    if (representation && representation->exposeAttribute && representation->exposeAttribute->ForceFavorite)
        return true;
    return DataCache::GetBool(GetFavoriteCacheKey(), false);
}

void InGameEditorCell::SetFavorite() {
    // Stored before the panel is asked for the copy, because the new copy reads its own star
    // through the same cache key.
    DataCache::SetBool(GetFavoriteCacheKey(), true);
    if (auto* settings = InGameEditor::Instance())
        if (auto* panel = settings->EditorCanvas()) {
            panel->GetOrCreateFavoriteCell(representation, instance.get());
            panel->UpdateFavoriteView();
        }
    UpdateFavoriteUI();
}

void InGameEditorCell::UnsetFavorite() {
    const Engine::Ref<InGameEditorCell> self(this);  // removing the favourite may destroy this row
    DataCache::SetBool(GetFavoriteCacheKey(), false);
    // A forced favourite keeps its copy in the strip: the cache entry is cleared, but IsFavorite()
    // still answers yes and the star stays lit.
    const bool forced =
        representation && representation->exposeAttribute && representation->exposeAttribute->ForceFavorite;
    if (!forced)
        if (auto* settings = InGameEditor::Instance())
            if (auto* panel = settings->EditorCanvas()) panel->RemoveFavorite(representation, instance.get());
    // A favourite copy that unstarred itself is gone; only a live row updates its star.
    if (self && !IsDestroyRequested()) UpdateFavoriteUI();
}

void InGameEditorCell::ToggleFavorite() {
    if (IsFavorite())
        UnsetFavorite();
    else
        SetFavorite();
}

void InGameEditorCell::UpdateFavoriteUI() {
    auto* img = refs.favButtonImg.get();
    if (!img || !representation) return;
    img->SetSprite(IsFavorite() ? refs.favSelectedImg : refs.favNotSelectedImg);
}

void InGameEditorCell::ToggleChildrenVisibility(bool forceRebuildLayout) {
    auto* holder = refs.cellSubContentHolder.get();
    if (!holder) return;
    // Uses the holder's own active flag, not its state in the hierarchy, so the toggle is right
    // even while a parent row is folded.
    SetChildrenVisibility(!holder->sceneObject()->activeSelf(), forceRebuildLayout);
}

void InGameEditorCell::SetChildrenVisibility(bool visible, bool forceRebuildLayout) {
    // The holder changes state before the rebuild so that the layout measures the new content.
    // Callers folding many rows can pass false and rebuild once at the end.
    if (auto* holder = refs.cellSubContentHolder.get()) holder->sceneObject()->SetActive(visible);
    if (forceRebuildLayout) RebuildLayout();
    if (auto* arrow = refs.arrowImage.get()) arrow->SetLocalEulerAngles({0, 0, visible ? -90.0f : 0.0f});
}

void InGameEditorCell::RebuildLayout() {
    if (auto* settings = InGameEditor::Instance())
        if (auto* panel = settings->EditorCanvas()) panel->RebuildLayout();
}

void InGameEditorCell::EnableStep() {
    if (auto* bg = refs.bgRawImage.get()) {
        // The representation is tested first because member rows usually have an instance too. The
        // static node's header has neither and gets the group colour.
        if (representation) {
            const int32_t index = transform()->GetSiblingIndex();
            // Stripes follow the position among siblings: index 3 takes the odd colour, index 4
            // the even one. Moving a row later does not recolour it until this runs again.
            bg->SetColor(index % 2 == 1 ? refs.oddColor : refs.evenColor);
        } else if (instance) {
            bg->SetColor(refs.instanceColor);
        } else {
            bg->SetColor(refs.groupColor);
        }
    }
    if (!representation) return;
    UpdateVisualValue();
    if (refs.favButtonImg) UpdateFavoriteUI();
}

}  // namespace Pelnor::InGame::Editor
