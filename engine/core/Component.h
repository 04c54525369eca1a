// Components live on scene objects; behaviours get the engine's lifecycle calls.
//
// Lifecycle: Awake runs inside AddComponent (before it returns) when the object is active,
// else when it is first activated; OnEnable follows when enabled. Start runs before the first
// Update. Update, LateUpdate and FixedUpdate run while active and enabled. OnDisable runs on
// deactivation and before OnDestroy; OnDestroy runs when the object or component is destroyed
// (only after Awake). A behaviour's routines stop when its object is deactivated or destroyed.
// Objects built by a stage builder or by Instantiate get Awake/OnEnable once the whole tree exists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace Engine {
namespace UI {
class UIBehaviour;
}

class SceneObject;
class Transform;
class CloneMap;

class Component : public Object {
public:
    SceneObject* sceneObject() const { return owner; }
    Transform* transform() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // A copy for Instantiate, or null when the type cannot be cloned (use ENGINE_CLONEABLE).
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    // After a clone: point references into the cloned tree at their copies.
    virtual void RemapReferences(const CloneMap&) {}
    // The component as a UI behaviour, or null: the canvas passes ask this of every component
    // every frame, and a cast through the widgets' several bases is slow.
    virtual UI::UIBehaviour* AsUIBehaviour() { return nullptr; }

protected:
    Component() = default;
    Component(const Component& other) : Object(other) {}

private:
    friend class SceneObject;
    friend class ObjectWorld;
    SceneObject* owner = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), isEnabled(other.isEnabled) {}

private:
    friend class SceneObject;
    friend class ObjectWorld;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool destroyCalled = false;
    size_t hostIndex = SIZE_MAX;  // position in the host's behaviour list
};

// Lets Instantiate copy a component with its copy constructor:
//   class Fighter : public Engine::Behaviour { ENGINE_CLONEABLE(Fighter) ... };
#define ENGINE_CLONEABLE(Type)                                             \
public:                                                                    \
    std::unique_ptr<::Engine::Component> CloneComponent() const override { \
        return std::unique_ptr<::Engine::Component>(new Type(*this));      \
    }                                                                      \
                                                                           \
private:

}  // namespace Engine
