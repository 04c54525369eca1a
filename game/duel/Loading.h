// The first stage's only object: loads the game stage (build index 1) additively, waits a frame
// at a time until it is in, then unloads its own stage (build index 0). Main thread only.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Stage.h"

class Loading : public Engine::Behaviour {
public:
    const std::shared_ptr<Engine::AsyncOperation>& LoadOperation() const { return loadStageOperation; }

protected:
    void Start() override;

private:
    Engine::Routine LoadGame();
    std::shared_ptr<Engine::AsyncOperation> loadStageOperation;
};
