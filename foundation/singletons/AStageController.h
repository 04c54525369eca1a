// Base of the controller that sets up a stage once it has been loaded additively, and the loader
// that does it: LoadStageAsync loads the stage at a later frame, places its first root object,
// optionally merges the stage into the one that was active, calls InitStage on the controller of
// that root, and resolves with the root's transform (null for a stage without objects). An unknown
// stage, or one that fails to load, rejects the promise. Main thread.
//
//   AStageController::LoadStageAsync("Arena", true).Then([](Engine::Transform* root) { ... });
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/async/Promise.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Runtime {

class AStageController : public Engine::Behaviour {
public:
    // Sets up the stage that has just been loaded.
    virtual void InitStage() = 0;

    static Platform::Promise<Engine::Transform*> LoadStageAsync(const std::string& sceneName,
                                                                bool mergeScene);
    static Platform::Promise<Engine::Transform*> LoadStageAsync(const std::string& sceneName,
                                                                Platform::Vector3 position, bool mergeScene);
};

}  // namespace Pelnor::Tools::Runtime
