/*
 * Keeps a scene object's components and active state, and hands creation, copying, lookup,
 * destruction and routines to the current host. Attach stores a component and reports it to the
 * host's world, which makes the lifecycle calls; prefabs take the same path unreported. A change
 * of the active flag runs down the transform tree, parent first. Destroying, stopping routines and
 * reporting flag changes do nothing without a host.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Host.h"
#include "engine/core/Stage.h"
#include "engine/log/Debug.h"

namespace Engine {

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

// The object starts without a transform. One has to be attached before SetActive,
// SetStageRecursive or UseRectTransform, which use the pointer unchecked.
SceneObject::SceneObject(std::string name, Stage* stage, bool isPrefab)
    : owningStage(stage), prefab(isPrefab) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() {
    // Components go before the object; the transform last, as others may read it.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return Host::Current().world().CreateObject(std::move(name), parent, false, false);
}

SceneObject* SceneObject::CreateUI(std::string name, Transform* parent) {
    return Host::Current().world().CreateObject(std::move(name), parent, true, false);
}

SceneObject* SceneObject::CreatePrefab(std::string name) {
    return Host::Current().world().CreateObject(std::move(name), nullptr, false, true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->owner = this;
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        if (!transformComponent) {
            transformComponent = t;
            // The transform takes slot 0 even if other components came first; UseRectTransform
            // replaces that slot and the destructor empties it last.
            components.insert(components.begin(), std::move(component));
            return ref;
        }
        Debug::LogError("A scene object has exactly one transform");
        component->owner = nullptr;
        // The refused transform is freed with the parameter, so the answer is the existing one;
        // `ref` would dangle.
        return *transformComponent;
    }
    components.push_back(std::move(component));
    if (!prefab) Host::Current().world().OnAttached(ref);
    return ref;
}

// Pointers to the old Transform kept elsewhere dangle after a swap, so fetch transform() again.
RectTransform* SceneObject::UseRectTransform() {
    if (auto* rt = rectTransform()) return rt;
    auto rt = std::make_unique<RectTransform>();
    Transform* old = transformComponent;
    rt->owner = this;
    rt->SetName(name());
    rt->localPos = old->localPos;
    rt->localRot = old->localRot;
    rt->scale = old->scale;
    rt->parentTransform = old->parentTransform;
    rt->children = old->children;
    // Children and the parent's list hold raw pointers to the old transform. Both are redirected
    // before slot 0 is overwritten, and the new one keeps the same place among its siblings.
    for (auto* c : rt->children) c->parentTransform = rt.get();
    if (old->parentTransform)
        for (auto*& sibling : old->parentTransform->children)
            if (sibling == old) sibling = rt.get();
    RectTransform* result = rt.get();
    transformComponent = result;
    components[0] = std::move(rt);  // frees the old transform
    return result;
}

void SceneObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    Transform* p = transformComponent->parent();
    // A root counts as having an active parent. Under an inactive parent only selfActive changes:
    // false && true is still false, so nothing is reported until the parent comes on.
    RefreshHierarchyActive(p ? p->sceneObject()->activeInHierarchy() : true);
}

void SceneObject::RefreshHierarchyActive(bool parentActive) {
    bool now = parentActive && selfActive;
    // An unchanged result ends the walk, since the children already match it. If a parent goes off
    // above a child that was switched off itself, that child's subtree is skipped.
    if (now == hierarchyActive) return;
    hierarchyActive = now;
    if (!prefab && Host::CurrentOrNull()) Host::Current().world().OnActiveChanged(*this, now);
    // Reads the field again instead of `now`, so if the report changed this object's state, the
    // children get the newer value.
    for (auto* child : transformComponent->Children())
        child->sceneObject()->RefreshHierarchyActive(hierarchyActive);
}

void SceneObject::SetStageRecursive(Stage* stage) {
    // Changes the stage pointer through the subtree but no stage's root list; the caller keeps
    // those in step.
    owningStage = stage;
    for (auto* child : transformComponent->Children()) child->sceneObject()->SetStageRecursive(stage);
}

Object* CloneMap::Find(const Object* original) const {
    for (const auto& [from, to] : pairs)
        if (from == original) return to;
    // Null means the object is outside the copied tree, and Remap then leaves the pointer as it
    // was.
    return nullptr;
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
    if (!original) throw std::invalid_argument("Instantiate: the object to copy is null");
    return Host::Current().world().InstantiateTree(original, parent);
}

std::vector<Component*> FindAllComponents(bool includeInactive) {
    return Host::Current().world().AllComponents(includeInactive);
}

SceneObject* FindSceneObject(const std::string& name) {
    return Host::Current().world().FindByName(name);
}

void DontDestroyOnLoad(Object* object) {
    SceneObject* o = dynamic_cast<SceneObject*>(object);
    if (!o)
        if (auto* c = dynamic_cast<Component*>(object)) o = c->sceneObject();
    if (!o || o->isPrefab()) return;
    StageManager& stages = Host::Current().stageManager();
    // The whole tree moves, even when given a child or a component: for a component on B under A,
    // A is moved.
    stages.MoveToStage(o->transform()->root()->sceneObject(), stages.keptStage());
}

void Destroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    if (auto* host = Host::CurrentOrNull()) host->world().RequestDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* host = Host::CurrentOrNull()) host->world().DestroyNow(object);
}

// Behaviour

void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // The flag is stored first, so the world sees the new value. On a prefab or an unattached
    // behaviour, storing it is all that happens.
    if (sceneObject() && !sceneObject()->isPrefab() && Host::CurrentOrNull())
        Host::Current().world().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return isEnabled && sceneObject() && sceneObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Debug::LogError("Routine couldn't be started because the behaviour '" + name() +
                        "' is inactive or disabled");
        return {};
    }
    // The routine is registered under this behaviour, the key StopAllRoutines uses to find it.
    return Host::Current().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (auto* host = Host::CurrentOrNull()) host->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (auto* host = Host::CurrentOrNull()) host->Routines().StopAllOwnedBy(this);
}

}  // namespace Engine
