// The fighter pick screen: player 1 picks and confirms with the ready button, then player 2;
// the second confirmation creates both fighters and starts the match. The hidden fighter's
// button appears (and joins the selection, once) when the device has unlocked it, also while
// the screen is shown. The screen keeps its state between visits: a later visit opens in player
// 2's turn with player 1's choice kept. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "game/selection/TurnSelector.h"

class CharacterSelector;
class SamuraiControllerOneTap;

class CharacterSelectorView : public Engine::Behaviour {
public:
    void UpdateSelectedCharacter(CharacterSelector* selectedCharacter, int32_t characterIndex);
    void ChangeTurn();
    void Display();
    void Hide();

    TurnSelector Turn() const { return turn; }
    SamuraiControllerOneTap* Samurai1Selected() const { return samurai1Selected.get(); }
    SamuraiControllerOneTap* Samurai2Selected() const { return samurai2Selected.get(); }

    // Stage data.
    std::vector<Engine::Ref<CharacterSelector>> characters;
    Engine::Ref<Engine::SceneObject> mistery;
    Engine::Color _color{0.95f, 0.85f, 0.2f, 1};
    Engine::Ref<Engine::SceneObject> chooseFighterLabel;
    Engine::Ref<Engine::SceneObject> player2Mask;
    Engine::Ref<Engine::UI::Button> readyBtn;
    Engine::Ref<Engine::SceneObject> player1Preview, player2Preview;

protected:
    void Start() override;
    void Update() override;

private:
    void ShowHiddenFighter();

    TurnSelector turn = TurnSelector::LEFT_PLAYER;
    Engine::Ref<SamuraiControllerOneTap> samurai1Selected;
    Engine::Ref<SamuraiControllerOneTap> samurai2Selected;
};
