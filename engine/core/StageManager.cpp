/*
 * Builds, queues and unloads stages. The `stages` list owns them; `active` and `buildTarget` are
 * plain pointers. Queued requests wait in `pendingLoads` until ProcessStageOps passes each to
 * BuildStage or UnloadStage and completes its operation. While a builder runs, CreationTarget
 * answers the stage being filled, so new roots land there and not in the active stage. Exceptions
 * from builders and event listeners are logged here, so the bookkeeping after them still runs.
 */
#include "engine/core/StageManager.h"

#include <utility>

#include "engine/core/ObjectWorld.h"
#include "engine/log/Debug.h"

namespace Engine {

Stages::Builder StageBuilder(int32_t buildIndex);  // Stage.cpp

namespace {
struct StartHook {
    StartHookPoint point;
    std::string name;
    std::function<void()> hook;
};
std::vector<StartHook>& StartHooks() {
    // A function-local static exists from its first use, so static initialisers in other source
    // files can register hooks in whatever order they run.
    static std::vector<StartHook> hooks;
    return hooks;
}
}  // namespace

void RegisterStartHook(StartHookPoint point, std::string name, std::function<void()> hook) {
    StartHooks().push_back({point, std::move(name), std::move(hook)});
}

StageManager::StageManager(ObjectWorld* objects)
    : world(objects), kept(std::make_unique<Stage>(-1, "DontDestroyOnLoad")) {}

StageManager::~StageManager() = default;

void StageManager::Boot(int32_t firstStage) {
    for (auto& h : StartHooks())
        if (h.point == StartHookPoint::BeforeFirstStage) h.hook();
    // An unregistered index is skipped without the error BuildStage would log, and the later hooks
    // still run.
    if (Stages::IsRegistered(firstStage)) BuildStage(firstStage, LoadStageMode::Single);
    for (auto& h : StartHooks())
        if (h.point == StartHookPoint::AfterFirstStage) h.hook();
}

Stage* StageManager::EnsureActiveStage() {
    if (!active) {
        stages.push_back(std::make_unique<Stage>(-2, "Untitled"));
        active = stages.back().get();
    }
    return active;
}

Stage* StageManager::CreationTarget() {
    return buildTarget ? buildTarget : EnsureActiveStage();
}

bool StageManager::BuildStage(int32_t buildIndex, LoadStageMode mode) {
    // The builder is looked up before anything is unloaded, so a failed Single load leaves the
    // current stages in place.
    auto builder = StageBuilder(buildIndex);
    if (!builder) {
        Debug::LogError("Stage with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not registered");
        return false;
    }
    if (mode == LoadStageMode::Single) {
        // UnloadStage erases from `stages`, so the loop walks a copy of the pointers.
        std::vector<Stage*> old;
        for (auto& s : stages) old.push_back(s.get());
        for (auto* s : old) UnloadStage(s);
    }
    stages.push_back(std::make_unique<Stage>(buildIndex, Stages::NameOf(buildIndex)));
    Stage* stage = stages.back().get();
    std::vector<SceneObject*> created;
    auto* outerWake = world->BeginBuild(created);
    auto* outerTarget = std::exchange(buildTarget, stage);
    try {
        builder();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    buildTarget = outerTarget;
    // Settled before stageLoaded fires, so listeners already see the new active stage.
    if (mode == LoadStageMode::Single || !active) active = stage;
    world->EndBuild(outerWake, created);
    try {
        stageLoaded.Invoke(stage, mode);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    return true;
}

void StageManager::QueueStageLoad(int32_t buildIndex, LoadStageMode mode,
                                  std::shared_ptr<AsyncOperation> op) {
    op->SetProgress(0.9f);
    pendingLoads.push_back({buildIndex, mode, std::move(op), nullptr});
}

void StageManager::QueueStageUnload(Stage* stage, std::shared_ptr<AsyncOperation> op) {
    // The mode is only a filler, since the unload branch does not read it.
    pendingLoads.push_back({stage->buildIndex(), LoadStageMode::Single, std::move(op), stage});
}

void StageManager::ProcessStageOps() {
    if (pendingLoads.empty()) return;
    // Taking the whole queue first means that requests made by builders or listeners wait for the
    // next call instead of growing the list being walked.
    auto batch = std::move(pendingLoads);
    pendingLoads.clear();
    for (auto& p : batch) {
        if (p.unload) {
            bool found = false;
            // An earlier Single load in the same batch may have freed this stage, so the pointer
            // is only compared until it is found.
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

void StageManager::UnloadStage(Stage* stage) {
    if (!stage || stage == kept.get()) return;
    auto roots = stage->roots;
    for (auto* r : roots)
        if (world->Owns(r)) world->DestroyTree(r);
    stage->loaded = false;
    try {
        // Listeners get a stage that is marked unloaded but still exists; the erase below frees
        // it.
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

void StageManager::MergeStages(Stage* source, Stage* destination) {
    if (!source || !destination || source == destination || source == kept.get()) return;
    // A copy, because MoveToStage takes each root out of the source's own list.
    auto roots = source->roots;
    for (auto* r : roots) MoveToStage(r, destination);
    UnloadStage(source);
}

void StageManager::MoveToStage(SceneObject* root, Stage* stage) {
    // Only roots move by themselves; a child stays with its parent's stage.
    if (!root || !stage || root->transform()->parent()) return;
    if (root->stage()) root->stage()->RemoveRoot(root);
    root->SetStageRecursive(stage);
    stage->AddRoot(root);
}

void StageManager::Teardown() {
    pendingLoads.clear();
    stages.clear();
    kept.reset();
    active = nullptr;
}

}  // namespace Engine
