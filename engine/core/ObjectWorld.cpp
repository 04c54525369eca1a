/*
 * Owns the scene objects and drives their behaviours from Awake through the update passes to
 * OnDestroy. Objects and awoken behaviours sit in two lists and know their own index in them;
 * destruction only nulls the entry, and the gaps are closed at the end of the frame, so a pass can
 * walk a list by index while objects come and go. Copying a tree holds back Awake until the whole
 * tree exists. Destroy requests are queued until EndFrame, while DestroyNow acts at once. An
 * exception from a behaviour's callback is logged and does not stop the others.
 */
#include "engine/core/ObjectWorld.h"

#include <functional>

#include "engine/core/StageManager.h"
#include "engine/log/Debug.h"

namespace Engine {

ObjectWorld::ObjectWorld(RoutineRunner& routineRunner, StageManager& stageManager, const double& clock)
    : routines(routineRunner), stages(stageManager), gameTime(clock) {}

void ObjectWorld::AddToCreationOrder(SceneObject* o) {
    o->hostOrder = creationOrder.size();
    creationOrder.push_back(o);
}

// The transform is attached before anything else, and InstantiateTree relies on that when it
// copies components from index 1. A child takes its active state and prefab flag from its parent;
// without a parent, a non-prefab object becomes a root of the stage that is the current creation
// target.
SceneObject* ObjectWorld::CreateObject(std::string name, Transform* parent, bool rect, bool prefab) {
    Stage* stage = nullptr;
    if (!prefab)
        stage = parent && parent->sceneObject() ? parent->sceneObject()->stage() : stages.CreationTarget();
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), stage, prefab));
    SceneObject* o = object.get();
    if (rect)
        o->Attach(std::make_unique<RectTransform>());
    else
        o->Attach(std::make_unique<Transform>());
    o->transform()->SetName(o->name());
    owned.emplace(o, std::move(object));
    AddToCreationOrder(o);
    if (parent) {
        o->transform()->parentTransform = parent;
        parent->children.push_back(o->transform());
        o->hierarchyActive = parent->sceneObject()->activeInHierarchy();
        o->prefab = parent->sceneObject()->isPrefab();
    } else if (stage) {
        stage->AddRoot(o);
    }
    if (deferredWake) deferredWake->push_back(o);
    return o;
}

Object* ObjectWorld::Adopt(std::unique_ptr<Object> object) {
    adopted.push_back(std::move(object));
    return adopted.back().get();
}

void ObjectWorld::CallSafely(Behaviour& b, void (Behaviour::*call)()) {
    try {
        (b.*call)();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// awoken is set first, so a nested call does nothing. The conditions are read after Awake because
// it may disable the behaviour, deactivate its object or request destruction, and then OnEnable
// must not follow.
void ObjectWorld::Awaken(Behaviour& b) {
    if (b.awoken) return;
    b.awoken = true;
    b.hostIndex = behaviours.size();
    behaviours.push_back(&b);
    CallSafely(b, &Behaviour::Awake);
    if (b.isEnabled && b.sceneObject()->activeInHierarchy() && !b.IsDestroyRequested()) Enable(b);
}

void ObjectWorld::Enable(Behaviour& b) {
    if (b.enabledCalled) return;
    b.enabledCalled = true;
    CallSafely(b, &Behaviour::OnEnable);
    // A behaviour switched off and on again before its Start is queued twice; RunStarts checks
    // started, so Start still runs once.
    if (!b.started) startQueue.emplace_back(&b);
}

void ObjectWorld::Disable(Behaviour& b) {
    if (!b.enabledCalled) return;
    b.enabledCalled = false;
    CallSafely(b, &Behaviour::OnDisable);
}

void ObjectWorld::OnAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || deferredWake) return;
    if (component.sceneObject()->activeInHierarchy()) Awaken(*b);
}

void ObjectWorld::OnActiveChanged(SceneObject& object, bool nowActive) {
    for (size_t i = 0; i < object.components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components[i].get());
        if (!b) continue;
        if (nowActive) {
            if (!b->awoken) {
                if (!deferredWake) Awaken(*b);
            } else if (b->isEnabled) {
                Enable(*b);
            }
        } else {
            Disable(*b);
            // Deactivating the object also stops its behaviours' routines. Disabling just the
            // behaviour goes through OnEnabledChanged, which does not stop them.
            routines.StopAllOwnedBy(b);
        }
    }
}

void ObjectWorld::OnEnabledChanged(Behaviour& b) {
    if (!b.awoken) return;
    if (b.isEnabled && b.sceneObject()->activeInHierarchy())
        Enable(b);
    else
        Disable(b);
}

// Returns a snapshot in creation order. Without includeInactive, inactive objects and disabled
// behaviours are left out, while a component that is no behaviour depends on its object alone.
// Prefabs and objects with a pending destroy request are left out either way.
std::vector<Component*> ObjectWorld::AllComponents(bool includeInactive) const {
    std::vector<Component*> out;
    for (auto* o : creationOrder) {
        if (!o || o->prefab || o->IsDestroyRequested()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components) {
            if (!includeInactive)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
            out.push_back(c.get());
        }
    }
    return out;
}

SceneObject* ObjectWorld::FindByName(const std::string& name) const {
    for (auto* o : creationOrder)
        if (o && !o->prefab && o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

// Copies in three steps: create the objects with their cloned components, remap references, then
// settle the active flags. EndBuild wakes the result. Copying a root named Door gives Door(Clone),
// while its children keep their names.
SceneObject* ObjectWorld::InstantiateTree(const SceneObject* original, Transform* parent) {
    std::vector<SceneObject*> created;
    auto* outer = BeginBuild(created);
    CloneMap map;
    std::vector<Component*> clones;

    std::function<SceneObject*(const SceneObject*, Transform*, bool)> copy =
        [&](const SceneObject* src, Transform* into, bool isRoot) -> SceneObject* {
        bool rect = src->rectTransform() != nullptr;
        SceneObject* o = CreateObject(isRoot ? src->name() + "(Clone)" : src->name(), into, rect, false);
        o->prefab = false;
        o->selfActive = src->selfActive;
        o->layerIndex = src->layerIndex;
        o->tagName = src->tagName;
        o->SetHideFlags(src->hideFlags());
        if (rect) static_cast<RectTransform*>(o->transform())->CopyLayout(*src->rectTransform());
        Transform* t = o->transform();
        t->localPos = src->transform()->localPos;
        t->localRot = src->transform()->localRot;
        t->scale = src->transform()->scale;
        map.Add(src, o);
        map.Add(src->transform(), t);
        for (size_t i = 1; i < src->components.size(); ++i) {
            const Component* c = src->components[i].get();
            auto clone = c->CloneComponent();
            if (!clone) {
                Debug::LogWarning("Instantiate: a component of '" + src->name() +
                                  "' cannot be copied and is left out");
                continue;
            }
            clone->SetName(o->name());
            map.Add(c, clone.get());
            clones.push_back(clone.get());
            o->Attach(std::move(clone));
        }
        for (auto* child : src->transform()->Children()) copy(child->sceneObject(), t, false);
        return o;
    };
    SceneObject* root = copy(original, parent, true);
    // Remapping waits until every clone exists, so a reference to a component copied later still
    // finds its copy in the map.
    for (auto* c : clones) c->RemapReferences(map);

    // Recompute the active flags of the new tree without lifecycle calls (nothing is awake yet).
    std::function<void(SceneObject*, bool)> settle = [&](SceneObject* o, bool parentActive) {
        // CreateObject set hierarchyActive before selfActive was copied, so it is worked out again
        // here. If the root's selfActive is false, the whole copy ends up inactive and EndBuild
        // wakes none of it.
        o->hierarchyActive = parentActive && o->selfActive;
        for (auto* child : o->transform()->Children()) settle(child->sceneObject(), o->hierarchyActive);
    };
    settle(root, parent ? parent->sceneObject()->activeInHierarchy() : true);

    EndBuild(outer, created);
    return root;
}

// A delayed request does not mark the object; it is stored with its due time. At game time 10 with
// a delay of 2 it is due at 12, and the first EndFrame at or after that destroys the object.
// Repeated requests without delay add one queue entry, because destroyRequested is already set.
void ObjectWorld::RequestDestroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    if (delay > 0) {
        delayedDestroy.emplace_back(gameTime + delay, object);
        return;
    }
    if (object->destroyRequested) return;
    object->destroyRequested = true;
    destroyQueue.emplace_back(object);
}

// A scene object goes with its whole tree, a component goes alone, and any other object is looked
// up in adopted. Transforms are refused because the tree code uses transform() without a null
// test.
void ObjectWorld::DestroyNow(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        if (owned.count(o)) DestroyTree(o);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError(
                "Destroying the transform component is not permitted; destroy the object instead");
            return;
        }
        DestroyComponent(c);
        return;
    }
    for (auto it = adopted.begin(); it != adopted.end(); ++it) {
        if (it->get() == object) {
            adopted.erase(it);
            return;
        }
    }
}

void ObjectWorld::DestroyComponent(Component* component) {
    SceneObject* o = component->sceneObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        Disable(*b);
        if (b->awoken && !b->destroyCalled) {
            b->destroyCalled = true;
            CallSafely(*b, &Behaviour::OnDestroy);
        }
        routines.StopAllOwnedBy(b);
        if (b->hostIndex < behaviours.size()) behaviours[b->hostIndex] = nullptr;
        b->hostIndex = SIZE_MAX;
        compactNeeded = true;
    }
    if (!o) return;
    auto& list = o->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            list.erase(it);
            return;
        }
    }
}

// Works in passes over the whole tree: OnDisable, then OnDestroy, then removal from the lists,
// then freeing. An OnDestroy can therefore still reach the other objects of the tree, whose
// behaviours have had their OnDisable. The last pass runs backwards, so children are freed before
// their parents.
void ObjectWorld::DestroyTree(SceneObject* root) {
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        tree.push_back(o);
        for (auto* child : o->transform()->Children()) collect(child->sceneObject());
    };
    collect(root);
    for (auto* o : tree) {
        o->destroyRequested = true;
        for (size_t i = 0; i < o->components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) Disable(*b);
    }
    for (auto* o : tree) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components[i].get());
            if (b && b->awoken && !b->destroyCalled) {
                b->destroyCalled = true;
                CallSafely(*b, &Behaviour::OnDestroy);
            }
        }
    }
    for (auto* o : tree) {
        for (const auto& c : o->components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                routines.StopAllOwnedBy(b);
                if (b->hostIndex < behaviours.size()) behaviours[b->hostIndex] = nullptr;
                b->hostIndex = SIZE_MAX;
            }
        }
        if (o->hostOrder < creationOrder.size()) creationOrder[o->hostOrder] = nullptr;
    }
    compactNeeded = true;
    root->transform()->DetachFromParent();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) owned.erase(*it);
}

void ObjectWorld::ProcessDestroyQueue() {
    if (!delayedDestroy.empty()) {
        // A due entry is erased before RequestDestroy, which with no delay touches only
        // destroyQueue, so the iterator stays valid. The object then goes in the rounds below.
        for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
            if (it->first <= gameTime) {
                Object* o = it->second.get();
                it = delayedDestroy.erase(it);
                if (o) RequestDestroy(o, 0);
            } else {
                ++it;
            }
        }
    }
    // An OnDestroy may request more destruction. Such requests land in the emptied queue and form
    // the next round; after 16 rounds the rest waits for the next call, so an endless chain cannot
    // hang the frame.
    for (int rounds = 0; !destroyQueue.empty() && rounds < 16; ++rounds) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (const auto& o : batch)
            if (Object* live = o.get()) DestroyNow(live);
    }
}

// Moves live entries down in place, keeping their order: [A, null, B] becomes [A, B] and B's index
// changes from 2 to 1. It must not run while a pass walks either list, or the pass would miss
// entries that moved.
void ObjectWorld::Compact() {
    if (!compactNeeded) return;
    compactNeeded = false;
    size_t out = 0;
    for (auto* b : behaviours) {
        if (!b) continue;
        b->hostIndex = out;
        behaviours[out++] = b;
    }
    behaviours.resize(out);
    out = 0;
    for (auto* o : creationOrder) {
        if (!o) continue;
        o->hostOrder = out;
        creationOrder[out++] = o;
    }
    creationOrder.resize(out);
}

std::vector<SceneObject*>* ObjectWorld::BeginBuild(std::vector<SceneObject*>& created) {
    return std::exchange(deferredWake, &created);
}

// deferredWake is restored before waking, so objects made inside an Awake wake at once. A nested
// build hands its objects to the outer one, and only the outermost build wakes them.
void ObjectWorld::EndBuild(std::vector<SceneObject*>* outer, const std::vector<SceneObject*>& created) {
    deferredWake = outer;
    if (outer) {
        outer->insert(outer->end(), created.begin(), created.end());
        return;
    }
    // An Awake may destroy objects of the same tree at once.
    const std::vector<Ref<SceneObject>> waking(created.begin(), created.end());
    for (const auto& live : waking) {
        SceneObject* o = live.get();
        if (!o || !owned.count(o) || !o->activeInHierarchy() || o->prefab) continue;
        for (size_t i = 0; live && i < o->components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) Awaken(*b);
    }
}

// Frame passes

void ObjectWorld::RunStarts() {
    // Fixes how many entries this pass handles: a behaviour enabled by another's Start is appended
    // and waits for the next pass. A disabled one is skipped and its entry dropped, but Enable
    // queues it again because started is still false.
    const size_t starting = startQueue.size();
    for (size_t i = 0; i < starting && i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i].get();
        if (!b || b->hostIndex == SIZE_MAX || b->started || !b->enabledCalled) continue;
        b->started = true;
        CallSafely(*b, &Behaviour::Start);
    }
    startQueue.erase(startQueue.begin(),
                     startQueue.begin() + static_cast<std::ptrdiff_t>(std::min(starting, startQueue.size())));
}

// The call is a template argument, so each pass calls through the vtable directly.
template <void (Behaviour::*Call)()>
void ObjectWorld::CallStarted() {
    // Behaviours woken during the pass wait for the next one.
    const size_t n = behaviours.size();
    // The flags are read at each visit, so a behaviour disabled earlier in the pass is skipped,
    // and one enabled since the last RunStarts gets no update before its Start.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->enabledCalled || !b->started) continue;
        try {
            (b->*Call)();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void ObjectWorld::CallUpdate() {
    CallStarted<&Behaviour::Update>();
}
void ObjectWorld::CallLateUpdate() {
    CallStarted<&Behaviour::LateUpdate>();
}
void ObjectWorld::CallFixedUpdate() {
    CallStarted<&Behaviour::FixedUpdate>();
}

void ObjectWorld::BroadcastFocus(bool hasFocus) {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->enabledCalled) continue;
        try {
            b->OnApplicationFocus(hasFocus);
            b->OnApplicationPause(!hasFocus);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void ObjectWorld::BroadcastQuit() {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        // started is not checked, so an enabled behaviour still waiting for its Start hears of the
        // quit too.
        if (b && b->enabledCalled) CallSafely(*b, &Behaviour::OnApplicationQuit);
    }
}

void ObjectWorld::EndFrame() {
    ProcessDestroyQueue();
    Compact();
}

void ObjectWorld::Teardown() {
    std::vector<SceneObject*> roots;
    for (auto* o : creationOrder)
        if (o && !o->transform()->parent()) roots.push_back(o);
    // The roots are collected first because DestroyTree changes creationOrder. An OnDestroy may
    // already have destroyed a later root; looking its pointer up in owned does not touch the
    // object.
    for (auto* r : roots)
        if (owned.count(r)) DestroyTree(r);
    routines.Run(RoutineRunner::Phase::Frame);
    adopted.clear();
    owned.clear();
    creationOrder.clear();
    behaviours.clear();
    startQueue.clear();
}

}  // namespace Engine
