// Stages (the engine's scenes): registered by build index and name with a builder that creates
// their objects and sets their fields; loaded single or additively, synchronously or at a later
// frame; unloaded, merged, and the stage kept across loads (build index -1).
//
//   Engine::Stages::Register(1, "Game", [] { auto* o = Engine::SceneObject::Create("Ctl"); ... });
//   auto op = Engine::Stages::LoadStageAsync(1, Engine::LoadStageMode::Additive);
//   op->completed += ...;   // called at the frame the stage is built (at once if already done)
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"

namespace Engine {

class SceneObject;

enum class LoadStageMode : int32_t { Single = 0, Additive = 1 };

class AsyncOperation {
public:
    bool isDone() const { return done; }
    float progress() const { return progressValue; }
    bool failed() const { return !errorText.empty(); }
    const std::string& error() const { return errorText; }
    // Called once when the operation completes; a handler added after completion runs at once.
    void OnCompleted(std::function<void(AsyncOperation&)> handler);

    void Complete(std::string error = {});  // the host's side
    void SetProgress(float p) { progressValue = p; }

private:
    bool done = false;
    float progressValue = 0;
    std::string errorText;
    std::vector<std::function<void(AsyncOperation&)>> handlers;
};

class Stage {
public:
    Stage(int32_t buildIndex, std::string name) : index(buildIndex), stageName(std::move(name)) {}
    int32_t buildIndex() const { return index; }
    const std::string& name() const { return stageName; }
    bool isLoaded() const { return loaded; }
    const std::vector<SceneObject*>& GetRootObjects() const { return roots; }
    int32_t rootCount() const { return static_cast<int32_t>(roots.size()); }

private:
    friend class StageManager;
    friend class ObjectWorld;
    friend class SceneObject;
    friend class Transform;
    void AddRoot(SceneObject* o);
    void RemoveRoot(SceneObject* o);
    int32_t index;
    std::string stageName;
    bool loaded = true;
    std::vector<SceneObject*> roots;
};

class Stages {
public:
    using Builder = std::function<void()>;
    // Build settings: which stages exist. Kept for the whole run.
    static void Register(int32_t buildIndex, std::string name, Builder builder);
    static void Unregister(int32_t buildIndex);
    static bool IsRegistered(int32_t buildIndex);
    static int32_t registeredCount();
    static std::string NameOf(int32_t buildIndex);    // "" when not registered
    static int32_t IndexOf(const std::string& name);  // -1 when not registered

    // Builds the stage now. False (and a logged error) for an unknown stage.
    static bool LoadStage(int32_t buildIndex, LoadStageMode mode = LoadStageMode::Single);
    static bool LoadStage(const std::string& name, LoadStageMode mode = LoadStageMode::Single);
    // Builds the stage at the start of the next frame. An unknown stage gives an operation that
    // is already done with an error (and a logged error): never one that never ends.
    static std::shared_ptr<AsyncOperation> LoadStageAsync(int32_t buildIndex,
                                                          LoadStageMode mode = LoadStageMode::Single);
    static std::shared_ptr<AsyncOperation> LoadStageAsync(const std::string& name,
                                                          LoadStageMode mode = LoadStageMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadStageAsync(int32_t buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadStageAsync(Stage* stage);

    static Stage* GetActiveStage();
    static bool SetActiveStage(Stage* stage);
    static Stage* GetStageByBuildIndex(int32_t buildIndex);
    static Stage* GetStageByName(const std::string& name);
    // Loaded stages, in load order, without the kept stage.
    static std::vector<Stage*> LoadedStages();
    static int32_t stageCount();
    // Moves every root object of `source` into `destination`, then unloads `source`.
    static void MergeStages(Stage* source, Stage* destination);
    // Build index -1: objects passed to DontDestroyOnLoad.
    static Stage* KeptStage();
    static void MoveToStage(SceneObject* root, Stage* stage);

    static Platform::Event<Stage*, LoadStageMode>& stageLoaded();
    static Platform::Event<Stage*>& stageUnloaded();
};

}  // namespace Engine
