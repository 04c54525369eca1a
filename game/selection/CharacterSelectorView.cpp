/*
 * Keeps the state of the fighter pick: whose turn it is and what each player chose. A button
 * reports its click to UpdateSelectedCharacter, which stores the choice for the current turn and
 * reveals the ready button. ChangeTurn confirms: it passes the turn to player 2, and once both
 * choices exist it hands them to the game controller. Alongside this, Update watches two data
 * cache flags, set by the deep link manager, to reveal the hidden fighter.
 */
#include "game/selection/CharacterSelectorView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/feedback/SoundController.h"
#include "game/selection/CharacterSelector.h"
#include "services/cache/DataCache.h"

using Pelnor::Services::DevTools::Cache::DataCache;

void CharacterSelectorView::Start() {
    if (DataCache::GetBool("easter_egg")) ShowHiddenFighter();
}

void CharacterSelectorView::Update() {
    // "handle" means the latest unlock link has been dealt with. The deep link manager clears it,
    // so the next frame looks at "easter_egg" again and then sets it, which keeps the later frames
    // from repeating the work.
    if (DataCache::GetBool("handle")) return;
    if (DataCache::GetBool("easter_egg")) ShowHiddenFighter();
    DataCache::SetBool("handle", true);
}

// However often the link comes, the hidden fighter's button joins the selection once.
void CharacterSelectorView::ShowHiddenFighter() {
    auto* hidden = mistery.get();
    if (!hidden) return;
    hidden->SetActive(true);
    auto* selector = hidden->GetComponent<CharacterSelector>();
    if (!selector) return;
    // Both Start and Update can get here, and every new link leads here again, so the button is
    // compared by pointer before it is added.
    const bool listed =
        std::any_of(characters.begin(), characters.end(),
                    [&](const Engine::Ref<CharacterSelector>& c) { return c.get() == selector; });
    if (!listed) characters.emplace_back(selector);
}

void CharacterSelectorView::UpdateSelectedCharacter(CharacterSelector* selectedCharacter,
                                                    int32_t characterIndex) {
    // Only buttons last picked in this turn lose their frame. When player 2 picks, the button
    // holding player 1's choice keeps its own, as its SelectedBy is still LEFT_PLAYER.
    for (const auto& ref : characters) {
        CharacterSelector* other = ref.get();
        if (other && other != selectedCharacter && other->SelectedBy() == turn) other->Unselect();
    }
    if (auto* ready = readyBtn.get()) ready->sceneObject()->SetActive(true);
    // Without a fighter the preview keeps its old picture and name, but the stored choice for this
    // turn is cleared.
    SamuraiControllerOneTap* samurai = selectedCharacter ? selectedCharacter->GetSamuraiToPlay() : nullptr;
    if (auto* preview = (turn == TurnSelector::LEFT_PLAYER ? player1Preview : player2Preview).get();
        preview && samurai) {
        if (auto* image = preview->GetComponentInChildren<Engine::UI::Image>(true))
            image->SetSprite(samurai->getSpritePortrait());
        if (auto* text = preview->GetComponentInChildren<Engine::UI::Text>(true))
            text->SetText(samurai->Name());
    }
    (turn == TurnSelector::LEFT_PLAYER ? samurai1Selected : samurai2Selected) = samurai;
    if (auto* sounds = SoundController::Instance.get()) {
        sounds->PlaySwingSound();
        sounds->PlayFrunkelName(characterIndex);
    }
}

// Serves both confirmations. After player 1's pick the second choice is still empty, so the method
// changes the labels and the turn and then returns; after player 2's pick it goes on to start the
// match.
void CharacterSelectorView::ChangeTurn() {
    if (!samurai1Selected) return;
    // Hidden again until the next pick, so player 2 cannot confirm before choosing.
    if (auto* ready = readyBtn.get()) ready->sceneObject()->SetActive(false);
    if (auto* mask = player2Mask.get()) mask->SetActive(false);
    if (auto* label = chooseFighterLabel.get()) {
        if (auto* text = label->GetComponentInChildren<Engine::UI::Text>(true))
            text->SetText("SELECT YOUR FRUNKEL (P2)");
        if (auto* image = label->GetComponentInChildren<Engine::UI::Image>(true)) image->SetColor(_color);
    }
    // Later picks are stored for player 2 from here on; nothing in this class sets the turn back.
    turn = TurnSelector::RIGHT_PLAYER;
    if (auto* ready = readyBtn.get())
        if (auto* text = ready->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true))
            text->SetText("START");
    if (!samurai1Selected || !samurai2Selected) return;
    if (auto* sounds = SoundController::Instance.get()) {
        sounds->PlaySwingSound();
        sounds->PlayMenu();
    }
    if (auto* game = GameControllerOneTap::Instance.get()) {
        // Both fighters are created before NewGame, so that the match starts with the pair just
        // chosen.
        game->InstantiateLeftPlayer(samurai1Selected.get());
        game->InstantiateRightPlayer(samurai2Selected.get());
        game->NewGame();
    }
}

void CharacterSelectorView::Display() {
    sceneObject()->SetActive(true);
}
void CharacterSelectorView::Hide() {
    sceneObject()->SetActive(false);
}
