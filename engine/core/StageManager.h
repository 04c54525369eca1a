// The stages of a host: the loaded ones in load order, the active one, the stage kept across
// loads (build index -1), loads and unloads queued for the next frame, and the start hooks run
// at application load. Engine::Stages is the public face; reach this through
// Host::stageManager(). Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Stage.h"
#include "platform/core/Delegate.h"

namespace Engine {

class ObjectWorld;
class SceneObject;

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

class StageManager {
public:
    // `world` is the host's object world; it may still be under construction.
    explicit StageManager(ObjectWorld* world);
    StageManager(const StageManager&) = delete;
    StageManager& operator=(const StageManager&) = delete;
    ~StageManager();

    // Application load: start hooks before, stage `firstStage` built (when registered), hooks after.
    void Boot(int32_t firstStage);

    Stage* activeStage() const { return active; }
    void SetActive(Stage* stage) { active = stage; }
    Stage* keptStage() { return kept.get(); }
    const std::vector<std::unique_ptr<Stage>>& loadedStages() const { return stages; }
    // Where a new root object goes: the stage a builder is filling, else the active stage (made
    // when none exists).
    Stage* CreationTarget();
    Stage* EnsureActiveStage();

    bool BuildStage(int32_t buildIndex, LoadStageMode mode);
    void QueueStageLoad(int32_t buildIndex, LoadStageMode mode, std::shared_ptr<AsyncOperation> op);
    void QueueStageUnload(Stage* stage, std::shared_ptr<AsyncOperation> op);
    // The loads and unloads queued since the last frame (the host calls this each frame).
    void ProcessStageOps();
    void UnloadStage(Stage* stage);
    void MergeStages(Stage* source, Stage* destination);
    void MoveToStage(SceneObject* root, Stage* stage);
    // Forgets every stage (the host is going; the objects are already destroyed).
    void Teardown();

    Platform::Event<Stage*, LoadStageMode> stageLoaded;
    Platform::Event<Stage*> stageUnloaded;

private:
    ObjectWorld* world;
    std::vector<std::unique_ptr<Stage>> stages;
    std::unique_ptr<Stage> kept;
    Stage* active = nullptr;
    Stage* buildTarget = nullptr;  // the stage a builder is filling
    struct PendingLoad {
        int32_t buildIndex;  // the stage to load, or to unload when `unload` is set
        LoadStageMode mode;
        std::shared_ptr<AsyncOperation> op;
        Stage* unload = nullptr;
    };
    std::vector<PendingLoad> pendingLoads;
};

}  // namespace Engine
