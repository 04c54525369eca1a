// The objects of a host: scene objects with their components, run-time assets, and their
// destruction (at the end of the frame, after a delay of game time, or at once). It makes the
// behaviours' lifecycle calls in wake order; the host's frame loop says when.
// Reach it through Host::world(). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace Engine {

class StageManager;

class ObjectWorld {
public:
    // `gameTime` is the host's scaled clock, which delayed destruction counts in.
    ObjectWorld(RoutineRunner& routines, StageManager& stages, const double& gameTime);
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // A new object under `parent` (in its stage), or at the root of the stage being built or the
    // active stage; a prefab belongs to no stage.
    SceneObject* CreateObject(std::string name, Transform* parent, bool rect, bool prefab);
    // Holds objects that are neither scene objects nor components (assets made at run time).
    Object* Adopt(std::unique_ptr<Object> object);
    SceneObject* InstantiateTree(const SceneObject* original, Transform* parent);
    bool Owns(const SceneObject* object) const { return owned.count(object) != 0; }

    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void DestroyTree(SceneObject* root);

    // What scene objects and behaviours report.
    void OnAttached(Component& component);
    void OnActiveChanged(SceneObject& object, bool nowActive);
    void OnEnabledChanged(Behaviour& behaviour);

    std::vector<Component*> AllComponents(bool includeInactive) const;
    SceneObject* FindByName(const std::string& name) const;

    // While a tree is built (a stage, a copy), its objects wake only once the whole tree exists.
    // Begin answers the outer build's list, which End hands the new objects to when nested.
    std::vector<SceneObject*>* BeginBuild(std::vector<SceneObject*>& created);
    void EndBuild(std::vector<SceneObject*>* outer, const std::vector<SceneObject*>& created);

    // The frame's passes.
    void RunStarts();
    // Update, LateUpdate or FixedUpdate of every enabled behaviour that has started.
    void CallUpdate();
    void CallLateUpdate();
    void CallFixedUpdate();
    void BroadcastFocus(bool hasFocus);
    void BroadcastQuit();
    void EndFrame();  // due destruction, then compaction of the lists
    // Destroys every object (the host is going).
    void Teardown();

private:
    void Awaken(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    static void CallSafely(Behaviour& b, void (Behaviour::*call)());
    template <void (Behaviour::*Call)()>
    void CallStarted();
    void ProcessDestroyQueue();
    void DestroyComponent(Component* component);
    void Compact();
    void AddToCreationOrder(SceneObject* o);

    RoutineRunner& routines;
    StageManager& stages;
    const double& gameTime;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> owned;
    std::vector<SceneObject*> creationOrder;
    std::vector<Behaviour*> behaviours;  // awoken behaviours, in wake order; null where destroyed
    // These wait across calls that may destroy their objects at once: they hold references.
    std::vector<Ref<Behaviour>> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<std::pair<double, Ref<Object>>> delayedDestroy;
    std::vector<std::unique_ptr<Object>> adopted;
    std::vector<SceneObject*>* deferredWake = nullptr;  // set while a tree is being built
    bool compactNeeded = false;
};

}  // namespace Engine
