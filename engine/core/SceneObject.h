// An object in a stage's hierarchy: a name, an active flag, a layer and tag, a transform and
// components. Create them with SceneObject::Create (into the active stage) or Host::Spawn.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Stage;

class SceneObject : public Object {
public:
    // A new object in the active stage (or under `parent`, in the parent's stage).
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // A new object with a RectTransform (for UI).
    static SceneObject* CreateUI(std::string name, Transform* parent = nullptr);
    // A template object outside every stage: it gets no lifecycle calls; Instantiate copies it.
    static SceneObject* CreatePrefab(std::string name);
    ~SceneObject() override;

    Transform* transform() const { return transformComponent; }
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transformComponent); }
    // Swaps the Transform for a RectTransform, keeping the hierarchy and local values.
    RectTransform* UseRectTransform();

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    int32_t layer() const { return layerIndex; }
    void SetLayer(int32_t value) { layerIndex = value; }
    const std::string& tag() const { return tagName; }
    void SetTag(std::string value) { tagName = std::move(value); }
    bool CompareTag(const std::string& value) const { return tagName == value; }
    Stage* stage() const { return owningStage; }
    bool isPrefab() const { return prefab; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "use UseRectTransform for a RectTransform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Attaches a component made elsewhere (clones, factories by type name).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transformComponent->Children())
            if (auto* t = child->sceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o;) {
            if (auto* t = o->GetComponent<T>()) return t;
            auto* p = o->transformComponent->parent();
            o = p ? p->sceneObject() : nullptr;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class ObjectWorld;
    friend class StageManager;
    friend class Transform;
    friend class Behaviour;
    friend class Stage;
    SceneObject(std::string name, Stage* stage, bool prefab);
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyActive(bool parentActive);
    void SetStageRecursive(Stage* stage);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !hierarchyActive) return;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : transformComponent->Children())
            child->sceneObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    Stage* owningStage = nullptr;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool prefab = false;
    size_t hostOrder = SIZE_MAX;  // position in the host's creation order
    int32_t layerIndex = 0;
    std::string tagName = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner ? owner->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner ? owner->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

// Maps objects of a cloned tree to their copies, for RemapReferences.
class CloneMap {
public:
    template <class T>
    void Remap(T*& pointer) const {
        if (auto* copy = Find(pointer)) pointer = static_cast<T*>(copy);
    }
    template <class T>
    void Remap(Ref<T>& ref) const {
        T* p = ref.get();
        Remap(p);
        ref = Ref<T>(p);
    }
    Object* Find(const Object* original) const;
    void Add(const Object* original, Object* copy) { pairs.emplace_back(original, copy); }

private:
    std::vector<std::pair<const Object*, Object*>> pairs;
};

// Copies a whole object tree with its components and field values. The copy's root is named
// "<name>(Clone)" and placed under `parent` (or at the root of the active stage).
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>);
    const SceneObject* source = component->sceneObject();
    SceneObject* copy = Instantiate(source, parent);
    // The same component, found by position among the source's components.
    const auto& src = source->Components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == component) return dynamic_cast<T*>(copy->Components()[i].get());
    return copy->GetComponent<T>();
}

// All live components of a type (subclasses too) in creation order.
std::vector<Component*> FindAllComponents(bool includeInactive);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* c : FindAllComponents(includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* c : FindAllComponents(includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
// A live, active scene object by name.
SceneObject* FindSceneObject(const std::string& name);

// Moves a root object to the stage kept across stage loads.
void DontDestroyOnLoad(Object* object);

}  // namespace Engine
