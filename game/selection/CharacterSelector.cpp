/*
 * Turns a click on a fighter button into a selection on the pick screen. Start hooks Select to the
 * button; Select shows the frame of the player in turn, then reports to the view, which calls
 * Unselect on that player's other buttons. SpecialCharacter adds an unlock check, read from the
 * data cache when it starts.
 */
#include "game/selection/CharacterSelector.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/selection/CharacterSelectorView.h"
#include "game/selection/GoToWebsite.h"
#include "game/selection/SpecialCharacter.h"
#include "services/cache/DataCache.h"

namespace {
// Start and OnDestroy both build the delegate here, so that the one removed matches the one added.
Platform::Delegate<void()> SelectHandler(CharacterSelector* self) {
    return Platform::Delegate<void()>(self, &CharacterSelector::Select);
}
void SetShown(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (auto* p = o.get()) p->SetActive(shown);
}
}  // namespace

void CharacterSelector::Start() {
    button = GetComponent<Engine::UI::Button>();
    if (auto* b = button.get()) b->onClick += SelectHandler(this);
    if (auto* samurai = samuraiToPlay.get())
        if (auto* avatar = character_avatar.get()) avatar->SetSprite(samurai->getSpriteSquare());
}

void CharacterSelector::OnDestroy() {
    // The button is found in Start, so if that never ran the reference is empty and there is
    // nothing to remove.
    if (auto* b = button.get()) b->onClick -= SelectHandler(this);
}

void CharacterSelector::Select() {
    auto* view = characterSelectorView.get();
    if (!samuraiToPlay) {
        if (auto* web = goToWebsite.get()) web->OnClick();
        return;
    }
    if (!view) return;
    // Read once, so that the frame shown and the player recorded in _selectedBy belong to the same
    // turn.
    const TurnSelector turn = view->Turn();
    SetShown(turn == TurnSelector::LEFT_PLAYER ? select_box_p1 : select_box_p2, true);
    view->UpdateSelectedCharacter(this, transform()->GetSiblingIndex());
    _selectedBy = turn;
}

// Leaves _selectedBy as it was. A button dropped earlier in the turn may be called again on a
// later pick, which just hides a hidden frame.
void CharacterSelector::Unselect() {
    auto* view = characterSelectorView.get();
    if (!view) return;
    SetShown(view->Turn() == TurnSelector::LEFT_PLAYER ? select_box_p1 : select_box_p2, false);
}

void CharacterSelector::InstantiateSamurai() {}

void SpecialCharacter::Start() {
    // The base class hooks up the click and the avatar, which this button needs whether or not it
    // is unlocked.
    CharacterSelector::Start();
    if (Pelnor::Services::DevTools::Cache::DataCache::GetBool("easter_egg")) {
        Engine::Debug::Log("EASTER HAS BEEN FOUND ON THIS DEVICE :love_pepe:");
        unlocked = true;
        if (auto* image = buttonImage.get()) image->SetSprite(unlockedIcon);
    }
}

void SpecialCharacter::InstantiateSamurai() {
    Engine::Debug::Log("Special character button");
    if (unlocked) CharacterSelector::InstantiateSamurai();
}
