/*
 * Loads a stage additively and finishes its setup in the completion callback, reporting through a
 * promise. The callback finds the new stage by name, places its first root, merges if asked, and
 * only then runs InitStage, so the controller sees the final position and stage. The promise
 * settles once, on whichever path ends the callback.
 */
#include "foundation/singletons/AStageController.h"

#include <vector>

#include "engine/core/Stage.h"
#include "platform/core/Exceptions.h"

namespace Pelnor::Tools::Runtime {

namespace {
// The most recently loaded stage of that name: the one this load built.
Engine::Stage* LastLoaded(const std::string& name) {
    std::vector<Engine::Stage*> stages = Engine::Stages::LoadedStages();
    // Walks backwards because the same stage may be loaded more than once; with two of that name,
    // the later in the list wins.
    for (auto it = stages.rbegin(); it != stages.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

bool StillLoaded(const Engine::Stage* stage) {
    // Compares addresses only, as the pointer may belong to a stage that is already gone and must
    // not be dereferenced.
    for (auto* s : Engine::Stages::LoadedStages())
        if (s == stage) return true;
    return false;
}
}  // namespace

Platform::Promise<Engine::Transform*> AStageController::LoadStageAsync(const std::string& sceneName,
                                                                       bool mergeScene) {
    // The root is moved to the origin, whatever position it was stored with.
    return LoadStageAsync(sceneName, Platform::Vector3::zero(), mergeScene);
}

Platform::Promise<Engine::Transform*> AStageController::LoadStageAsync(const std::string& sceneName,
                                                                       Platform::Vector3 position,
                                                                       bool mergeScene) {
    Platform::Promise<Engine::Transform*> promise;
    // Taken before the load starts, so the merge target is the stage active at the request, even
    // if another becomes active meanwhile.
    Engine::Stage* wasActive = Engine::Stages::GetActiveStage();
    auto operation = Engine::Stages::LoadStageAsync(sceneName, Engine::LoadStageMode::Additive);
    operation->OnCompleted([promise, wasActive, sceneName, position, mergeScene](Engine::AsyncOperation& op) {
        if (op.failed()) {
            promise.Reject(Platform::InvalidOperationException("The stage '" + sceneName +
                                                               "' could not be loaded: " + op.error()));
            return;
        }
        Engine::Stage* loaded = LastLoaded(sceneName);
        if (!loaded || loaded->GetRootObjects().empty()) {
            promise.Resolve(nullptr);
            return;
        }
        Engine::SceneObject* root = loaded->GetRootObjects().front();
        // Fetched before the merge; the steps after it use only the root and its transform, not
        // the loaded stage.
        Engine::Transform* rootTransform = root->transform();
        rootTransform->SetPosition(position);
        if (mergeScene && wasActive && wasActive != loaded && StillLoaded(wasActive))
            Engine::Stages::MergeStages(loaded, wasActive);
        // The controller's own failure belongs to the caller of the load, as the promise's error.
        try {
            if (auto* controller = root->GetComponent<AStageController>()) controller->InitStage();
        } catch (...) {
            // The stage stays loaded, placed and possibly merged; a failing InitStage undoes none
            // of it.
            promise.Reject(std::current_exception());
            return;
        }
        promise.Resolve(rootTransform);
    });
    return promise;
}

}  // namespace Pelnor::Tools::Runtime
