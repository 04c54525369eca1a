// The game stage's bootstrap: when its object is made it sets the frame rate to 60 and registers
// the round controller, the screen controller, the feedback controller and the sound controller
// as the game's single instances, in that order. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"

class GameControllerOneTap;
class UIController;
class FeedbackController;
class SoundController;

class ManagersController : public Engine::Behaviour {
public:
    // Stage data.
    Engine::Ref<GameControllerOneTap> _gameControllerOneTap;
    Engine::Ref<UIController> _uiController;
    Engine::Ref<FeedbackController> _feedbackController;
    Engine::Ref<SoundController> _soundController;

protected:
    void Awake() override;
};
