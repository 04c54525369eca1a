/*
 * Runs the stage hand-over as one routine begun in Start, keeping the load operation in a member
 * for callers to read.
 */
#include "game/duel/Loading.h"

void Loading::Start() {
    StartRoutine(LoadGame());
}

Engine::Routine Loading::LoadGame() {
    loadStageOperation = Engine::Stages::LoadStageAsync(1, Engine::LoadStageMode::Additive);
    while (!loadStageOperation->isDone()) co_yield nullptr;
    // Comes last because it unloads the stage this object lives in.
    Engine::Stages::UnloadStageAsync(0);
}
