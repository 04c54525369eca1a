/*
 * Registers the game's single instances during Awake, so that code which runs afterwards, such as
 * the input's Start, can reach them through Instance.
 */
#include "game/duel/ManagersController.h"

#include "engine/core/Time.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/SoundController.h"
#include "game/screens/UIController.h"

void ManagersController::Awake() {
    Engine::Application::SetTargetFrameRate(60);
    // An unset reference is skipped, which leaves that instance unregistered by this bootstrap.
    if (auto* c = _gameControllerOneTap.get()) c->InstantiateSingleton();
    if (auto* c = _uiController.get()) c->InstantiateSingleton();
    if (auto* c = _feedbackController.get()) c->InstantiateSingleton();
    if (auto* c = _soundController.get()) c->InstantiateSingleton();
}
