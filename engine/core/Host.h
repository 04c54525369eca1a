// The engine host: owns the stages, the objects, the clock and the frame loop.
//
// One frame: pending stage loads, the Input phase, Start of new behaviours, fixed steps (from an
// accumulator of scaled time), Update, main-thread continuations, routines, the PostUpdate phase,
// LateUpdate, the LateFrame phase (layout, drawing), end-of-frame routines, then destruction.
// Tests drive it on a manual clock (Frame, RunFrames, Advance); the app in real time.
// One host at a time; it marks the thread that creates it as the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/routines/Routine.h"
#include "platform/core/Delegate.h"

namespace Engine {

enum class FramePhase { Input, PostUpdate, LateFrame, EndOfFrame };
enum class StartHookPoint { BeforeFirstStage, AfterFirstStage };

// Start hooks run when the application loads: before the first stage's objects exist, and after
// the first stage has loaded. Register them from a static initialiser with ENGINE_START_HOOK.
void RegisterStartHook(StartHookPoint point, std::string name, std::function<void()> hook);
#define ENGINE_START_HOOK_CAT2(a, b) a##b
#define ENGINE_START_HOOK_CAT(a, b) ENGINE_START_HOOK_CAT2(a, b)
#define ENGINE_START_HOOK(point, function)                                                 \
    static const bool ENGINE_START_HOOK_CAT(engineStartHook_, __LINE__) = [] {             \
        ::Engine::RegisterStartHook(::Engine::StartHookPoint::point, #function, function); \
        return true;                                                                       \
    }()

class Host;
// Called at the end of every host's construction, for engine services that attach to each host
// (the preference store saves at quit this way). Register from a static initialiser.
void RegisterHostHook(std::function<void(Host&)> hook);

class Host {
public:
    struct Options {
        int32_t screenWidth = 540;
        int32_t screenHeight = 960;
        float dpi = 160;
        double frameTime = 1.0 / 60.0;  // the manual clock's step
        uint32_t randomSeed = 0;        // 0: seeded from the clock
    };
    Host();
    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& Current();
    static Host* CurrentOrNull();

    // Application load: start hooks before, stage `firstStage` built (when registered), hooks after.
    void Boot(int32_t firstStage = 0);

    SceneObject& Spawn(std::string name, Transform* parent = nullptr);

    // One frame of `deltaSeconds` (clamped to a third of a second, as the engine does).
    void Frame(double deltaSeconds);
    void RunFrames(int32_t count);
    // Frames of the manual step until `seconds` have passed (the last one shorter when needed).
    void Advance(double seconds);
    void SetFrameTime(double seconds) { options.frameTime = seconds; }
    double frameTime() const { return options.frameTime; }
    // Frames in real time at Application::targetFrameRate until Quit or `keepRunning` says no.
    void RunRealtime(const std::function<bool()>& keepRunning = {});

    void SetFocus(bool hasFocus);
    bool hasFocus() const { return focused; }
    void Quit();
    bool quitRequested() const { return quitting; }

    RoutineHandle StartRoutine(Routine routine) { return routines.Start(std::move(routine), nullptr); }
    void StopRoutine(const RoutineHandle& handle) { routines.Stop(handle); }
    RoutineRunner& Routines() { return routines; }

    // Engine services (input, UI, animation, drawing) hook into the frame here.
    int32_t AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int32_t id);

    Platform::Event<bool> focusChanged;  // after behaviours heard OnApplicationFocus
    Platform::Event<> quittingEvent;     // after behaviours heard OnApplicationQuit
    Platform::Event<> savingAtQuit;      // last at quit: stores write out what the handlers changed

    // The storage behind HostLocal: one object per index, destroyed in reverse order of making
    // once the host's objects are gone.
    static size_t NewLocalIndex();
    void* FindLocal(size_t index) const { return index < locals.size() ? locals[index] : nullptr; }
    void AddLocal(size_t index, void* value, void (*destroy)(void*));

    // Internals used by the engine's own types.
    struct TimeState {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
        double fixedTime = 0, fixedDeltaTime = 0.02, fixedAccumulator = 0;
        float timeScale = 1;
        int32_t frameCount = 0;
    };
    TimeState& time() { return timeState; }
    const Options& settings() const { return options; }
    SceneObject* CreateObject(std::string name, Transform* parent, bool rect, bool prefab);
    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void OnAttached(Component& component);
    void OnActiveChanged(SceneObject& object, bool nowActive);
    void OnEnabledChanged(Behaviour& behaviour);
    std::vector<Component*> AllComponents(bool includeInactive) const;
    SceneObject* FindByName(const std::string& name) const;
    // Holds objects that are neither scene objects nor components (assets made at run time).
    Object* Adopt(std::unique_ptr<Object> object);
    SceneObject* InstantiateTree(const SceneObject* original, Transform* parent);

    // Stage management (see Stages).
    Stage* activeStage() const { return active; }
    void SetActive(Stage* stage) { active = stage; }
    Stage* keptStage() { return kept.get(); }
    const std::vector<std::unique_ptr<Stage>>& loadedStages() const { return stages; }
    bool BuildStage(int32_t buildIndex, LoadStageMode mode);
    void QueueStageLoad(int32_t buildIndex, LoadStageMode mode, std::shared_ptr<AsyncOperation> op);
    void QueueStageUnload(Stage* stage, std::shared_ptr<AsyncOperation> op);
    void UnloadStage(Stage* stage);
    Stage* EnsureActiveStage();
    void MergeStages(Stage* source, Stage* destination);
    void MoveToStage(SceneObject* root, Stage* stage);
    Platform::Event<Stage*, LoadStageMode> stageLoaded;
    Platform::Event<Stage*> stageUnloaded;

private:
    void Awaken(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void CallSafely(Behaviour& b, void (Behaviour::*call)());
    void RunPhase(FramePhase phase);
    void ProcessDestroyQueue();
    void DestroyTree(SceneObject* root);
    void DestroyComponent(Component* component);
    void Compact();
    void ProcessStageOps();
    void Teardown();
    void AddToCreationOrder(SceneObject* o);

    Options options;
    TimeState timeState;
    RoutineRunner routines;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> owned;
    std::vector<SceneObject*> creationOrder;
    std::vector<Behaviour*> behaviours;  // awoken behaviours, in wake order; null where destroyed
    std::vector<Behaviour*> startQueue;
    std::vector<Object*> destroyQueue;
    std::vector<std::pair<double, Object*>> delayedDestroy;
    std::vector<std::unique_ptr<Object>> adopted;
    std::vector<std::unique_ptr<Stage>> stages;
    std::unique_ptr<Stage> kept;
    Stage* active = nullptr;
    std::vector<SceneObject*>* deferredWake = nullptr;  // set while a tree is being built
    Stage* buildTarget = nullptr;                       // the stage a builder is filling
    struct PendingLoad {
        int32_t buildIndex;  // the stage to load, or to unload when `unload` is set
        LoadStageMode mode;
        std::shared_ptr<AsyncOperation> op;
        Stage* unload = nullptr;
    };
    std::vector<PendingLoad> pendingLoads;
    struct PhaseHook {
        int32_t id;
        FramePhase phase;
        std::function<void()> hook;
    };
    std::vector<PhaseHook> phaseHooks;
    struct Local {
        size_t index;
        void* value;
        void (*destroy)(void*);
    };
    std::vector<void*> locals;      // by index
    std::vector<Local> localsMade;  // in order of making
    void DestroyLocals();
    int32_t nextHookId = 1;
    bool focused = true;
    bool quitting = false;
    bool compactNeeded = false;
};

}  // namespace Engine
