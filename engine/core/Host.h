// The engine host: the clock, the frame loop with its pacing and phase hooks, focus and quit.
// It owns the object world (objects and their destruction), the stage manager (stages and
// start hooks) and the state that lives as long as it does (HostLocal).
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

#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/core/StageManager.h"
#include "engine/routines/Routine.h"
#include "platform/core/Delegate.h"

namespace Engine {

// AfterFrame comes last, once the frame's lines are delivered and its objects destroyed: stores
// write there what the frame changed.
enum class FramePhase { Input, PostUpdate, LateFrame, EndOfFrame, AfterFrame };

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

    // Whether a frame is running (from its start to the end of its AfterFrame phase).
    bool inFrame() const { return framing; }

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

    ObjectWorld& world() { return objects; }
    StageManager& stageManager() { return stages; }

    struct TimeState {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, realtime = 0;
        double fixedTime = 0, fixedDeltaTime = 0.02, fixedAccumulator = 0;
        float timeScale = 1;
        int32_t frameCount = 0;
    };
    TimeState& time() { return timeState; }  // read by Time
    const Options& settings() const { return options; }

private:
    void RunPhase(FramePhase phase);
    void DestroyLocals();

    Options options;
    TimeState timeState;
    RoutineRunner routines;
    StageManager stages;
    ObjectWorld objects;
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
    int32_t nextHookId = 1;
    bool focused = true;
    bool quitting = false;
    bool framing = false;
};

}  // namespace Engine
