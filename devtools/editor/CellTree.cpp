/*
 * Builds and looks up the editor's rows by copying template cells, reusing a live row, node or
 * group when one is already recorded. CellTree::CreateGenericCellFor drives the path: it gets or
 * makes the group, then the object's node inside it, then the row under that node. Each level
 * offers its own header's sub-content holder as the parent for the next. The row factory functions
 * are static and record nothing in the tree, so they can also make rows outside it, such as
 * favourite rows. Groups and nodes are held by shared pointers, so the raw pointers returned here
 * stay valid while the vectors grow.
 */
#include "devtools/editor/CellTree.h"

#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/NumericsSerialization.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"

namespace Pelnor::InGame::Editor {

namespace {
InGameEditor::TemplateRefs& Templates() {
    return InGameEditor::Instance()->templateRefs;
}

// Gives null for a missing template, so callers check the copy before setting it up.
InGameEditorCell* CopyOf(const Engine::Ref<InGameEditorCell>& templateCell, Engine::Transform* parent) {
    InGameEditorCell* source = templateCell.get();
    return source ? Engine::Instantiate(source, parent) : nullptr;
}
}  // namespace

// --- instance nodes ---

CellGroupInstance::CellGroupInstance(const std::string& groupName, Engine::Object* o, const std::string& name,
                                     const Platform::Reflection::Type& type, Engine::Transform* holder)
    : instance(o), type(&type) {
    // When the template is missing the node still exists with a null cell, and its rows are then
    // created with no parent.
    cell = CopyOf(Templates().instanceCellTemplate, holder);
    if (auto* header = cell.get()) {
        header->SetupInstanceCell(groupName, o, name);
        header->SetupIndent(1);
        header->SetChildrenVisibility(false, false);
    }
}

InGameEditorCell* CellGroupInstance::GetCellFor(const ParentExposedRepresentation* representation) const {
    for (const auto& [record, row] : representations)
        if (record == representation) return row.get();
    return nullptr;
}

// The class type is used only when a row has to be made; a row already recorded is returned as it
// is, whatever type is passed.
InGameEditorCell* CellGroupInstance::GetOrCreateCellFor(const RepresentationPtr& representation,
                                                        const Platform::Reflection::Type& classType) {
    if (auto* existing = GetCellFor(representation.get())) return existing;
    auto* header = cell.get();
    Engine::Transform* parent =
        header && header->refs.cellSubContentHolder ? header->refs.cellSubContentHolder.get() : nullptr;
    InGameEditorCell* row = CreateGenericCellFor(classType, representation, instance.get(), parent, false);
    representations.emplace_back(representation.get(), row);
    return row;
}

// The kind of row follows the record's dynamic type. The type argument is the class the record was
// scanned in, not the type of the member's value.
InGameEditorCell* CellGroupInstance::CreateGenericCellFor(const Platform::Reflection::Type& type,
                                                          const RepresentationPtr& representation,
                                                          Engine::Object* instance, Engine::Transform* parent,
                                                          bool favorite) {
    InGameEditorCell* row = nullptr;
    if (auto method = std::dynamic_pointer_cast<ExposedMethodRepresentation>(representation)) {
        // Refused before any template is copied, so no half-made row is left in the hierarchy.
        if (method->method->ParameterCount() > 0) {
            Engine::Debug::Log("Method '" + method->method->Name() +
                               "' has one or more parameters... This is not yet supported.");
            return nullptr;
        }
        row = CreateMethodCellFor(type, method, instance, parent, favorite);
    } else if (auto property = std::dynamic_pointer_cast<ExposedPropertyRepresentation>(representation)) {
        row = CreatePropertyCellFor(type, property, instance, parent, favorite);
    } else if (auto field = std::dynamic_pointer_cast<ExposedFieldRepresentation>(representation)) {
        row = CreateFieldCellFor(type, field, instance, parent, favorite);
    }
    // Null here means that a template was missing or the record was none of the three kinds;
    // everything below dereferences the row.
    if (!row) return nullptr;
    row->isInFavoriteView = favorite;
    // Runs after the row's own setup call has given it its record. A row in the tree is marked
    // only when its member is already a favourite.
    if (favorite)
        row->EnableStep();
    else if (row->IsFavorite())
        row->SetFavorite();
    // Only the field and property paths attach an editor in this factory. A numeric editor
    // receives the member's marker before Setup runs, so the order of these two calls matters.
    if (auto* editorWidget = row->typeSerialization.get()) {
        if (auto* numeric = dynamic_cast<BaseNumericsSerialization*>(editorWidget))
            numeric->SetupNumerics(representation->editableExposeAttribute());
        editorWidget->Setup();
    }
    return row;
}

// The editor is chosen by the field's value type, while the row is set up with the scanned class.
// For an int field of class Foo, GetCellForType sees int and SetupFieldCell sees Foo.
InGameEditorCell* CellGroupInstance::CreateFieldCellFor(
    const Platform::Reflection::Type& type, const std::shared_ptr<ExposedFieldRepresentation>& representation,
    Engine::Object* instance, Engine::Transform* parent, bool favorite) {
    InGameEditorCell* row = GetCellForType(representation->field->ValueType(), parent);
    if (row) row->SetupFieldCell(type, representation, instance, favorite);
    return row;
}

InGameEditorCell* CellGroupInstance::CreatePropertyCellFor(
    const Platform::Reflection::Type& type,
    const std::shared_ptr<ExposedPropertyRepresentation>& representation, Engine::Object* instance,
    Engine::Transform* parent, bool favorite) {
    InGameEditorCell* row = GetCellForType(representation->property->ValueType(), parent);
    if (row) row->SetupPropertyCell(type, representation, instance, favorite);
    return row;
}

// Uses its own template instead of GetCellForType, so no value editor is attached here.
InGameEditorCell* CellGroupInstance::CreateMethodCellFor(
    const Platform::Reflection::Type& type,
    const std::shared_ptr<ExposedMethodRepresentation>& representation, Engine::Object* instance,
    Engine::Transform* parent, bool favorite) {
    InGameEditorCell* row = CopyOf(Templates().methodCellTemplate, parent);
    if (row) row->SetupMethodCell(type, representation, instance, favorite);
    return row;
}

// Tries three sources in order: the shared enum editor, the template registered under the value
// type's exact full name, then the editor for unknown types. Because enums are tested first, a
// template registered under an enum's name is not used.
InGameEditorCell* CellGroupInstance::GetCellForType(const Platform::Reflection::Type& valueType,
                                                    Engine::Transform* parent) {
    auto& templates = Templates();
    InGameEditorCell* row = CopyOf(templates.genericCellTemplate, parent);
    if (!row) return nullptr;
    TypeSerialization* editorTemplate = nullptr;
    if (valueType.IsEnum())
        editorTemplate = templates.enumSerialization.get();
    else if (auto* entry = templates.typeSerializationsTemplates.Find(valueType.FullName()))
        editorTemplate = entry;
    else
        editorTemplate = templates.unknownTypeSerialization.get();
    // With no editor template at all, the bare generic row is still returned. With no holder, the
    // editor goes directly under the row.
    if (editorTemplate) {
        Engine::Transform* holder =
            row->refs.serializationHolder ? row->refs.serializationHolder.get() : row->transform();
        TypeSerialization* editorWidget = Engine::Instantiate(editorTemplate, holder);
        row->typeSerialization = editorWidget;
        // This back link is in place before CreateGenericCellFor calls Setup on the editor.
        if (editorWidget) editorWidget->cell = row;
    }
    return row;
}

// --- groups ---

CellGroup::CellGroup(const std::string& name, Engine::Transform* holder) {
    cell = CopyOf(Templates().groupCellTemplate, holder);
    if (auto* header = cell.get()) header->SetupGroupCell(name);
}

CellGroupInstance* CellGroup::GetInstanceCellFor(const Engine::Ref<Engine::Object>& o) const {
    if (!o.objectId()) return staticInstance.get();
    for (const auto& [object, node] : groupInstances)
        if (object.objectId() == o.objectId()) return node.get();
    return nullptr;
}

// The name, type and holder count only on creation; a later call for the same object gets the
// existing node unchanged.
CellGroupInstance* CellGroup::GetOrCreateInstanceCell(Engine::Object* o, const std::string& name,
                                                      const Platform::Reflection::Type& type,
                                                      Engine::Transform* holder) {
    if (auto* existing = GetInstanceCellFor(o)) return existing;
    // The group's name is read back from its header cell, so it is empty when that cell is
    // missing.
    auto node =
        std::make_shared<CellGroupInstance>(cell ? cell->groupName : std::string(), o, name, type, holder);
    // The static node is kept out of groupInstances, which is why GetAllInstances does not return
    // it.
    if (!o) {
        staticInstance = node;
    } else {
        groupInstances.emplace_back(o, node);
    }
    return node.get();
}

// --- tree ---

CellGroup* CellTree::GetGroup(const std::string& groupName) const {
    for (const auto& [name, group] : groups)
        if (name == groupName) return group.get();
    return nullptr;
}

// Appending keeps creation order, which GetAllInstances and GetInstance follow. The holder matters
// only for a new group.
CellGroup* CellTree::GetOrCreateGroup(const std::string& groupName, Engine::Transform* holder) {
    if (auto* existing = GetGroup(groupName)) return existing;
    auto group = std::make_shared<CellGroup>(groupName, holder);
    groups.emplace_back(groupName, group);
    return group.get();
}

std::vector<CellGroupInstance*> CellTree::GetAllInstances() const {
    std::vector<CellGroupInstance*> out;
    for (const auto& [name, group] : groups)
        for (const auto& [object, node] : group->groupInstances) out.push_back(node.get());
    return out;
}

// A missing name and an empty name both search the groups in order, while a named group that does
// not exist gives null with no wider search. For a null object without a name, the result is the
// first static node found, so a caller wanting a particular one must name its group.
CellGroupInstance* CellTree::GetInstance(const Engine::Ref<Engine::Object>& o,
                                         const std::optional<std::string>& groupName) const {
    if (groupName && !groupName->empty()) {
        CellGroup* group = GetGroup(*groupName);
        return group ? group->GetInstanceCellFor(o) : nullptr;
    }
    for (const auto& [name, group] : groups)
        if (auto* node = group->GetInstanceCellFor(o)) return node;
    return nullptr;
}

// For two records of one object in a new group, the first call makes the group, the node and a
// row; the second finds the first two and adds just a row. The result is null when the factory
// refuses the member.
InGameEditorCell* CellTree::CreateGenericCellFor(const Platform::Reflection::Type& type,
                                                 const RepresentationPtr& representation,
                                                 const std::string& groupName, Engine::Object* instance,
                                                 const std::string& instanceName, Engine::Transform* holder) {
    CellGroup* group = GetOrCreateGroup(groupName, holder);
    InGameEditorCell* header = group->cell.get();
    Engine::Transform* nodeHolder =
        header && header->refs.cellSubContentHolder ? header->refs.cellSubContentHolder.get() : holder;
    CellGroupInstance* node = group->GetOrCreateInstanceCell(instance, instanceName, type, nodeHolder);
    return node->GetOrCreateCellFor(representation, type);
}

}  // namespace Pelnor::InGame::Editor
