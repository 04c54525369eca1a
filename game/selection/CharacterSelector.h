// One fighter button of the pick screen: a click selects its fighter for the player whose turn
// it is (a button without a fighter opens the game's web page instead). Its position among its
// siblings picks the fighter's name voice. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/selection/TurnSelector.h"

class SamuraiControllerOneTap;
class CharacterSelectorView;
class GoToWebsite;

class CharacterSelector : public Engine::Behaviour {
public:
    void Select();
    // Hides this button's frame of the current turn.
    void Unselect();
    // Has no caller in the game.
    virtual void InstantiateSamurai();

    SamuraiControllerOneTap* GetSamuraiToPlay() const { return samuraiToPlay.get(); }
    TurnSelector SelectedBy() const { return _selectedBy; }

    // Stage data.
    Engine::Ref<SamuraiControllerOneTap> samuraiToPlay;  // none: the button leads to the web page
    Engine::Ref<CharacterSelectorView> characterSelectorView;
    Engine::Ref<Engine::SceneObject> select_box_p1, select_box_p2;
    Engine::Ref<Engine::UI::Image> character_avatar;
    Engine::Ref<GoToWebsite> goToWebsite;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::Button> button;
    TurnSelector _selectedBy = TurnSelector::NONE;
};
