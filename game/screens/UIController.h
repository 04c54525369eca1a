// Switches the game's screens: intro, home, fighter pick, "ready", "steady", "go", the two winner
// banners, miss, draw, the score bar and the rematch screen, with the circle wipe on the way
// home, to the pick screen and before every round. Screens are shown by activating their
// objects. The round controller drives a round's screens; the screens' controls the others.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"

class CharacterSelectorView;
class WinnerView;
class ScoreView;
class TransitionView;

class UIController : public Engine::Behaviour {
public:
    static Engine::HostRef<UIController> Instance;

    void InstantiateSingleton();

    void Intro();
    void HideIntro();
    void Home();
    void CharacterSelector();
    void GoBackHome();
    void Transition();
    void HideViews();
    void Ready();
    void Steady();
    void Go();
    void HideGo();
    void Miss();
    void Draw();
    void Rematch();
    void ScorePoints(bool leftPlayer, int32_t score);
    void ClearScore();
    void Winner(bool leftWon, const std::string& winnerName);

    // Stage data.
    Engine::Ref<CharacterSelectorView> characterSelectorView;
    Engine::Ref<Engine::SceneObject> homeView, introView, readyView, steadyView, goView;
    Engine::Ref<WinnerView> winnerView_Left, winnerView_Right;
    Engine::Ref<Engine::SceneObject> missView, drawView;
    Engine::Ref<ScoreView> scoreView;
    Engine::Ref<Engine::SceneObject> rematchView;
    Engine::Ref<TransitionView> transitionView;

protected:
    void Start() override;

private:
    void AfterWipe(std::function<void()> step);
};
