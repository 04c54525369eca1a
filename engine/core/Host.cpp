#include "engine/core/Host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"

namespace Engine {

Stages::Builder StageBuilder(int32_t buildIndex);  // Stage.cpp

namespace {
Host* currentHost = nullptr;

struct StartHook {
    StartHookPoint point;
    std::string name;
    std::function<void()> hook;
};
std::vector<StartHook>& StartHooks() {
    static std::vector<StartHook> hooks;
    return hooks;
}
std::vector<std::function<void(Host&)>>& HostHooks() {
    static std::vector<std::function<void(Host&)>> hooks;
    return hooks;
}
}  // namespace

void RegisterHostHook(std::function<void(Host&)> hook) {
    HostHooks().push_back(std::move(hook));
}

void RegisterStartHook(StartHookPoint point, std::string name, std::function<void()> hook) {
    StartHooks().push_back({point, std::move(name), std::move(hook)});
}

Host::Host() : Host(Options{}) {}

Host::Host(Options opts) : options(opts) {
    if (currentHost) throw std::logic_error("Only one engine host may exist at a time");
    currentHost = this;
    Platform::MainThread::SetCurrentAsMain();
    Platform::MainThread::SetErrorHook([](std::exception_ptr e) { Debug::LogException(e); });
    Platform::Device::SetLogSink([](const std::string& line) { Debug::Log(line); });
    Screen::SetSize(options.screenWidth, options.screenHeight);
    Screen::SetDpi(options.dpi);
    Random::InitState(options.randomSeed ? options.randomSeed
                                         : static_cast<uint32_t>(
                                               std::chrono::steady_clock::now().time_since_epoch().count()));
    kept = std::make_unique<Stage>(-1, "DontDestroyOnLoad");
    for (auto& hook : HostHooks()) hook(*this);
}

Host::~Host() {
    Teardown();
    DestroyLocals();
    Platform::MainThread::SetErrorHook({});
    Platform::Device::SetLogSink({});
    currentHost = nullptr;
}

Host& Host::Current() {
    if (!currentHost) throw std::logic_error("No engine host exists");
    return *currentHost;
}

Host* Host::CurrentOrNull() {
    return currentHost;
}

void Host::Teardown() {
    routines.StopAll();
    std::vector<SceneObject*> roots;
    for (auto* o : creationOrder)
        if (o && !o->transform()->parent()) roots.push_back(o);
    for (auto* r : roots)
        if (owned.count(r)) DestroyTree(r);
    routines.Run(RoutineRunner::Phase::Frame);
    adopted.clear();
    owned.clear();
    creationOrder.clear();
    behaviours.clear();
    startQueue.clear();
    stages.clear();
    kept.reset();
}

size_t Host::NewLocalIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Host::AddLocal(size_t index, void* value, void (*destroy)(void*)) {
    if (locals.size() <= index) locals.resize(index + 1, nullptr);
    locals[index] = value;
    localsMade.push_back({index, value, destroy});
}

void Host::DestroyLocals() {
    // One at a time from the newest: a destructor may still read an older one (or make another).
    while (!localsMade.empty()) {
        Local last = localsMade.back();
        localsMade.pop_back();
        locals[last.index] = nullptr;
        last.destroy(last.value);
    }
    locals.clear();
}

void Host::Boot(int32_t firstStage) {
    for (auto& h : StartHooks())
        if (h.point == StartHookPoint::BeforeFirstStage) h.hook();
    if (Stages::IsRegistered(firstStage)) BuildStage(firstStage, LoadStageMode::Single);
    for (auto& h : StartHooks())
        if (h.point == StartHookPoint::AfterFirstStage) h.hook();
}

// Objects

Stage* Host::EnsureActiveStage() {
    if (!active) {
        stages.push_back(std::make_unique<Stage>(-2, "Untitled"));
        active = stages.back().get();
    }
    return active;
}

void Host::AddToCreationOrder(SceneObject* o) {
    o->hostOrder = creationOrder.size();
    creationOrder.push_back(o);
}

SceneObject* Host::CreateObject(std::string name, Transform* parent, bool rect, bool prefab) {
    Stage* stage = nullptr;
    if (!prefab)
        stage = parent && parent->sceneObject() ? parent->sceneObject()->stage()
                                                : (buildTarget ? buildTarget : EnsureActiveStage());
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

SceneObject& Host::Spawn(std::string name, Transform* parent) {
    return *CreateObject(std::move(name), parent, false, false);
}

Object* Host::Adopt(std::unique_ptr<Object> object) {
    adopted.push_back(std::move(object));
    return adopted.back().get();
}

void Host::CallSafely(Behaviour& b, void (Behaviour::*call)()) {
    try {
        (b.*call)();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Host::Awaken(Behaviour& b) {
    if (b.awoken) return;
    b.awoken = true;
    b.hostIndex = behaviours.size();
    behaviours.push_back(&b);
    CallSafely(b, &Behaviour::Awake);
    if (b.isEnabled && b.sceneObject()->activeInHierarchy() && !b.IsDestroyRequested()) Enable(b);
}

void Host::Enable(Behaviour& b) {
    if (b.enabledCalled) return;
    b.enabledCalled = true;
    CallSafely(b, &Behaviour::OnEnable);
    if (!b.started) startQueue.push_back(&b);
}

void Host::Disable(Behaviour& b) {
    if (!b.enabledCalled) return;
    b.enabledCalled = false;
    CallSafely(b, &Behaviour::OnDisable);
}

void Host::OnAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || deferredWake) return;
    if (component.sceneObject()->activeInHierarchy()) Awaken(*b);
}

void Host::OnActiveChanged(SceneObject& object, bool nowActive) {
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
            routines.StopAllOwnedBy(b);
        }
    }
}

void Host::OnEnabledChanged(Behaviour& b) {
    if (!b.awoken) return;
    if (b.isEnabled && b.sceneObject()->activeInHierarchy())
        Enable(b);
    else
        Disable(b);
}

std::vector<Component*> Host::AllComponents(bool includeInactive) const {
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

SceneObject* Host::FindByName(const std::string& name) const {
    for (auto* o : creationOrder)
        if (o && !o->prefab && o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

// Instantiate

SceneObject* Host::InstantiateTree(const SceneObject* original, Transform* parent) {
    std::vector<SceneObject*> created;
    auto* outer = deferredWake;
    deferredWake = &created;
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
    for (auto* c : clones) c->RemapReferences(map);

    // Recompute the active flags of the new tree without lifecycle calls (nothing is awake yet).
    std::function<void(SceneObject*, bool)> settle = [&](SceneObject* o, bool parentActive) {
        o->hierarchyActive = parentActive && o->selfActive;
        for (auto* child : o->transform()->Children()) settle(child->sceneObject(), o->hierarchyActive);
    };
    settle(root, parent ? parent->sceneObject()->activeInHierarchy() : true);

    deferredWake = outer;
    if (outer) {
        outer->insert(outer->end(), created.begin(), created.end());
    } else {
        for (auto* o : created) {
            if (!owned.count(o) || !o->activeInHierarchy()) continue;
            for (size_t i = 0; i < o->components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) Awaken(*b);
        }
    }
    return root;
}

// Destruction

void Host::RequestDestroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    if (delay > 0) {
        delayedDestroy.emplace_back(timeState.time + delay, object);
        return;
    }
    if (object->destroyRequested) return;
    object->destroyRequested = true;
    destroyQueue.push_back(object);
}

void Host::DestroyNow(Object* object) {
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

void Host::DestroyComponent(Component* component) {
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

void Host::DestroyTree(SceneObject* root) {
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

void Host::ProcessDestroyQueue() {
    if (!delayedDestroy.empty()) {
        for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
            if (it->first <= timeState.time) {
                Object* o = it->second;
                it = delayedDestroy.erase(it);
                RequestDestroy(o, 0);
            } else {
                ++it;
            }
        }
    }
    for (int rounds = 0; !destroyQueue.empty() && rounds < 16; ++rounds) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto* o : batch) DestroyNow(o);
    }
}

void Host::Compact() {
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

// Frame loop

int32_t Host::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int32_t id = nextHookId++;
    phaseHooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Host::RemovePhaseHook(int32_t id) {
    phaseHooks.erase(
        std::remove_if(phaseHooks.begin(), phaseHooks.end(), [id](const PhaseHook& h) { return h.id == id; }),
        phaseHooks.end());
}

void Host::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < phaseHooks.size(); ++i) {
        if (phaseHooks[i].phase != phase) continue;
        auto hook = phaseHooks[i].hook;  // a hook may remove itself
        try {
            hook();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void Host::Frame(double deltaSeconds) {
    double unscaled = std::clamp(deltaSeconds, 0.0, 1.0 / 3.0);
    timeState.frameCount++;
    timeState.unscaledDeltaTime = unscaled;
    timeState.unscaledTime += unscaled;
    timeState.realtime += deltaSeconds;
    timeState.deltaTime = unscaled * timeState.timeScale;
    timeState.time += timeState.deltaTime;

    ProcessStageOps();
    RunPhase(FramePhase::Input);

    const size_t starting = startQueue.size();
    for (size_t i = 0; i < starting && i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i];
        if (!b || b->hostIndex == SIZE_MAX || b->started || !b->enabledCalled) continue;
        b->started = true;
        CallSafely(*b, &Behaviour::Start);
    }
    startQueue.erase(startQueue.begin(),
                     startQueue.begin() + static_cast<std::ptrdiff_t>(std::min(starting, startQueue.size())));

    timeState.fixedAccumulator += timeState.deltaTime;
    for (int steps = 0; timeState.fixedAccumulator + 1e-9 >= timeState.fixedDeltaTime && steps < 8; ++steps) {
        timeState.fixedAccumulator -= timeState.fixedDeltaTime;
        timeState.fixedTime += timeState.fixedDeltaTime;
        const size_t n = behaviours.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours[i];
            if (b && b->enabledCalled && b->started) CallSafely(*b, &Behaviour::FixedUpdate);
        }
        routines.Run(RoutineRunner::Phase::FixedUpdate);
    }
    if (timeState.fixedAccumulator > timeState.fixedDeltaTime) timeState.fixedAccumulator = 0;

    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->enabledCalled && b->started) CallSafely(*b, &Behaviour::Update);
    }
    Platform::MainThread::Drain();
    routines.Run(RoutineRunner::Phase::Frame);
    RunPhase(FramePhase::PostUpdate);
    const size_t m = behaviours.size();
    for (size_t i = 0; i < m; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->enabledCalled && b->started) CallSafely(*b, &Behaviour::LateUpdate);
    }
    RunPhase(FramePhase::LateFrame);
    routines.Run(RoutineRunner::Phase::EndOfFrame);
    RunPhase(FramePhase::EndOfFrame);
    LogCallbacks::FlushToMainThread();
    ProcessDestroyQueue();
    Compact();
}

void Host::RunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Frame(options.frameTime);
}

void Host::Advance(double seconds) {
    const double step = options.frameTime;
    double left = seconds;
    while (left > 1e-9) {
        double dt = left + 1e-9 >= step ? step : left;
        Frame(dt);
        left -= dt;
    }
}

void Host::RunRealtime(const std::function<bool()>& keepRunning) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quitting && (!keepRunning || keepRunning())) {
        int32_t fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        auto frameLength = std::chrono::duration<double>(1.0 / fps);
        auto start = clock::now();
        Frame(std::chrono::duration<double>(start - last).count());
        last = start;
        auto next = start + std::chrono::duration_cast<clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

void Host::SetFocus(bool hasFocus) {
    if (focused == hasFocus) return;
    focused = hasFocus;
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
    try {
        focusChanged.Invoke(hasFocus);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Host::Quit() {
    if (quitting) return;
    quitting = true;
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->enabledCalled) CallSafely(*b, &Behaviour::OnApplicationQuit);
    }
    try {
        quittingEvent.Invoke();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    try {
        savingAtQuit.Invoke();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Stages

bool Host::BuildStage(int32_t buildIndex, LoadStageMode mode) {
    auto builder = StageBuilder(buildIndex);
    if (!builder) {
        Debug::LogError("Stage with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not registered");
        return false;
    }
    if (mode == LoadStageMode::Single) {
        std::vector<Stage*> old;
        for (auto& s : stages) old.push_back(s.get());
        for (auto* s : old) UnloadStage(s);
    }
    stages.push_back(std::make_unique<Stage>(buildIndex, Stages::NameOf(buildIndex)));
    Stage* stage = stages.back().get();
    std::vector<SceneObject*> created;
    auto* outerWake = deferredWake;
    auto* outerTarget = buildTarget;
    deferredWake = &created;
    buildTarget = stage;
    try {
        builder();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    deferredWake = outerWake;
    buildTarget = outerTarget;
    if (mode == LoadStageMode::Single || !active) active = stage;
    if (outerWake) {
        outerWake->insert(outerWake->end(), created.begin(), created.end());
    } else {
        for (auto* o : created) {
            if (!owned.count(o) || !o->activeInHierarchy() || o->prefab) continue;
            for (size_t i = 0; i < o->components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) Awaken(*b);
        }
    }
    try {
        stageLoaded.Invoke(stage, mode);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    return true;
}

void Host::QueueStageLoad(int32_t buildIndex, LoadStageMode mode, std::shared_ptr<AsyncOperation> op) {
    op->SetProgress(0.9f);
    pendingLoads.push_back({buildIndex, mode, std::move(op), nullptr});
}

void Host::QueueStageUnload(Stage* stage, std::shared_ptr<AsyncOperation> op) {
    pendingLoads.push_back({stage->buildIndex(), LoadStageMode::Single, std::move(op), stage});
}

void Host::ProcessStageOps() {
    if (pendingLoads.empty()) return;
    auto batch = std::move(pendingLoads);
    pendingLoads.clear();
    for (auto& p : batch) {
        if (p.unload) {
            bool found = false;
            for (auto& s : stages) found = found || s.get() == p.unload;
            if (found) UnloadStage(p.unload);
            p.op->Complete(found ? "" : "The stage was already unloaded");
        } else {
            bool ok = BuildStage(p.buildIndex, p.mode);
            p.op->Complete(
                ok ? "" : "Stage with build index " + std::to_string(p.buildIndex) + " couldn't be loaded");
        }
    }
}

void Host::UnloadStage(Stage* stage) {
    if (!stage || stage == kept.get()) return;
    auto roots = stage->roots;
    for (auto* r : roots)
        if (owned.count(r)) DestroyTree(r);
    stage->loaded = false;
    try {
        stageUnloaded.Invoke(stage);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    for (auto it = stages.begin(); it != stages.end(); ++it) {
        if (it->get() == stage) {
            stages.erase(it);
            break;
        }
    }
    if (active == stage) active = stages.empty() ? nullptr : stages.front().get();
}

void Host::MergeStages(Stage* source, Stage* destination) {
    if (!source || !destination || source == destination || source == kept.get()) return;
    auto roots = source->roots;
    for (auto* r : roots) MoveToStage(r, destination);
    UnloadStage(source);
}

void Host::MoveToStage(SceneObject* root, Stage* stage) {
    if (!root || !stage || root->transform()->parent()) return;
    if (root->stage()) root->stage()->RemoveRoot(root);
    root->SetStageRecursive(stage);
    stage->AddRoot(root);
}

}  // namespace Engine
