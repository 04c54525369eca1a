// The in-game editor's tree of rows: groups (by group name, in creation order), under each group
// one node per instance of a marked class (plus one "STATIC" node for static members), and under
// each node one row per marked member. Nodes and rows key on object and record identity.
// Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devtools/editor/ExposedRepresentations.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Pelnor::InGame::Editor {

class InGameEditorCell;

class CellGroupInstance {
public:
    CellGroupInstance(const std::string& groupName, Engine::Object* o, const std::string& name,
                      const Platform::Reflection::Type& type, Engine::Transform* holder);

    Engine::Ref<InGameEditorCell> cell;
    Engine::Ref<Engine::Object> instance;  // null for the static node
    const Platform::Reflection::Type* type;
    std::vector<std::pair<const ParentExposedRepresentation*, Engine::Ref<InGameEditorCell>>> representations;

    InGameEditorCell* GetCellFor(const ParentExposedRepresentation* representation) const;
    InGameEditorCell* GetOrCreateCellFor(const RepresentationPtr& representation,
                                         const Platform::Reflection::Type& type);

    // The row factory: a method row, or a field or property row with its value editor; null for
    // a method with parameters.
    static InGameEditorCell* CreateGenericCellFor(const Platform::Reflection::Type& type,
                                                  const RepresentationPtr& representation,
                                                  Engine::Object* instance, Engine::Transform* parent,
                                                  bool favorite);
    static InGameEditorCell* CreateFieldCellFor(
        const Platform::Reflection::Type& type,
        const std::shared_ptr<ExposedFieldRepresentation>& representation, Engine::Object* instance,
        Engine::Transform* parent, bool favorite);
    static InGameEditorCell* CreatePropertyCellFor(
        const Platform::Reflection::Type& type,
        const std::shared_ptr<ExposedPropertyRepresentation>& representation, Engine::Object* instance,
        Engine::Transform* parent, bool favorite);
    static InGameEditorCell* CreateMethodCellFor(
        const Platform::Reflection::Type& type,
        const std::shared_ptr<ExposedMethodRepresentation>& representation, Engine::Object* instance,
        Engine::Transform* parent, bool favorite);
    // A generic row under `parent` carrying the editor for the value type.
    static InGameEditorCell* GetCellForType(const Platform::Reflection::Type& valueType,
                                            Engine::Transform* parent);
};

class CellGroup {
public:
    CellGroup(const std::string& name, Engine::Transform* holder);

    Engine::Ref<InGameEditorCell> cell;
    // Keyed by the object's id: a node never answers for another object made at its address.
    std::vector<std::pair<Engine::Ref<Engine::Object>, std::shared_ptr<CellGroupInstance>>> groupInstances;
    std::shared_ptr<CellGroupInstance> staticInstance;

    // The static node for null, else the node of the object, or null.
    CellGroupInstance* GetInstanceCellFor(const Engine::Ref<Engine::Object>& o) const;
    CellGroupInstance* GetOrCreateInstanceCell(Engine::Object* o, const std::string& name,
                                               const Platform::Reflection::Type& type,
                                               Engine::Transform* holder);
};

class CellTree {
public:
    std::vector<std::pair<std::string, std::shared_ptr<CellGroup>>> groups;

    CellGroup* GetGroup(const std::string& groupName) const;
    CellGroup* GetOrCreateGroup(const std::string& groupName, Engine::Transform* holder);
    // The instance nodes of every group, in group order then node order; static nodes left out.
    std::vector<CellGroupInstance*> GetAllInstances() const;
    // The node of the object in the named group, or in every group in order when the name is empty.
    CellGroupInstance* GetInstance(const Engine::Ref<Engine::Object>& o,
                                   const std::optional<std::string>& groupName) const;
    InGameEditorCell* CreateGenericCellFor(const Platform::Reflection::Type& type,
                                           const RepresentationPtr& representation,
                                           const std::string& groupName, Engine::Object* instance,
                                           const std::string& instanceName, Engine::Transform* holder);
};

}  // namespace Pelnor::InGame::Editor
