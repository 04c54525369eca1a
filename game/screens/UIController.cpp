/*
 * Maps each game event to a set of screen objects switched on or off. Changes that need the wipe
 * call Transition first and hand the rest to AfterWipe, which runs it once the circle has grown.
 * The round screens switch at once, each step hiding the one it follows. Objects and controllers
 * are looked up and checked at the moment of use, so an unset one is skipped and the rest of the
 * step still runs.
 */
#include "game/screens/UIController.h"

#include "game/duel/GameControllerOneTap.h"
#include "game/duel/Util.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/SoundController.h"
#include "game/screens/ScoreView.h"
#include "game/screens/TransitionView.h"
#include "game/screens/WinnerView.h"
#include "game/selection/CharacterSelectorView.h"

Engine::HostRef<UIController> UIController::Instance;

namespace {
// Must equal the duration of the growing tween in TransitionView::DisplayTransition; a shorter
// delay would let the screens change before the circle is at full size.
constexpr float kWipeDelay = 0.4f;  // the wipe's growing half

void SetShown(const Engine::Ref<Engine::SceneObject>& view, bool shown) {
    if (auto* o = view.get()) o->SetActive(shown);
}
void PlayTitle() {
    if (auto* s = SoundController::Instance.get()) s->PlayTitle();
}
void Blossom(bool shown) {
    if (auto* f = FeedbackController::Instance.get())
        shown ? f->DisplayBlossomParticles() : f->HideBlossomParticles();
}
}  // namespace

void UIController::InstantiateSingleton() {
    RegisterSingleton(Instance, this, "UIController");
}

// The squares must exist before the first ScorePoints, which fills nothing while the lists are
// empty.
void UIController::Start() {
    if (auto* score = scoreView.get()) score->InitializeScoreSquares();
}

void UIController::AfterWipe(std::function<void()> step) {
    Util::DelayedExecution(this, kWipeDelay, std::move(step));
}

void UIController::Intro() {
    SetShown(introView, true);
}

void UIController::HideIntro() {
    SetShown(introView, false);
    Home();
}

// The home screen is activated at once, under the growing circle; the title music alone waits for
// the delay.
void UIController::Home() {
    Transition();
    SetShown(homeView, true);
    Blossom(true);
    AfterWipe(PlayTitle);
}

void UIController::CharacterSelector() {
    Transition();
    // Swapping the screens inside the delayed step hides the change behind the full circle.
    AfterWipe([this] {
        SetShown(homeView, false);
        if (auto* pick = characterSelectorView.get()) pick->Display();
        if (auto* s = SoundController::Instance.get()) s->PlaySelectFrunkel();
        Blossom(false);
    });
}

void UIController::GoBackHome() {
    // A rematch pressed just before would otherwise start its round under the home screen.
    if (auto* game = GameControllerOneTap::Instance.get()) game->CancelPendingRound();
    Transition();
    AfterWipe([this] {
        // HideViews also hides the home screen, so it has to run before home is shown again.
        HideViews();
        SetShown(homeView, true);
        PlayTitle();
        Blossom(true);
        if (auto* game = GameControllerOneTap::Instance.get())
            if (game->LeftPlayer() && game->RightPlayer()) game->RepositionPlayers();
    });
}

void UIController::Transition() {
    if (auto* wipe = transitionView.get()) wipe->DisplayTransition();
}

// Covers the screens and banners but not the wipe object, which may still be shrinking when this
// runs.
void UIController::HideViews() {
    if (auto* pick = characterSelectorView.get()) pick->Hide();
    for (auto* view : {&homeView, &introView, &readyView, &steadyView, &goView}) SetShown(*view, false);
    if (auto* w = winnerView_Left.get()) w->Hide();
    if (auto* w = winnerView_Right.get()) w->Hide();
    SetShown(missView, false);
    SetShown(drawView, false);
    if (auto* score = scoreView.get()) score->Hide();
    SetShown(rematchView, false);
}

// The score bar shown here stays up through the later steps of the round, until HideViews.
void UIController::Ready() {
    if (auto* pick = characterSelectorView.get()) pick->Hide();
    SetShown(readyView, true);
    if (auto* score = scoreView.get()) score->Display();
}

void UIController::Steady() {
    SetShown(readyView, false);
    SetShown(steadyView, true);
}

void UIController::Go() {
    SetShown(steadyView, false);
    SetShown(goView, true);
}

void UIController::HideGo() {
    SetShown(goView, false);
}

// Follows "steady", before "go" has been shown, whereas Draw follows "go"; each therefore hides a
// different screen.
void UIController::Miss() {
    SetShown(steadyView, false);
    SetShown(missView, true);
}

void UIController::Draw() {
    SetShown(goView, false);
    SetShown(drawView, true);
}

void UIController::Rematch() {
    SetShown(rematchView, true);
}

void UIController::ScorePoints(bool leftPlayer, int32_t score) {
    if (auto* view = scoreView.get()) view->UpdateScore(leftPlayer, score);
}

void UIController::ClearScore() {
    if (auto* view = scoreView.get()) view->ClearScore();
}

// The text is set before the banner is activated, so the previous winner's name does not show.
void UIController::Winner(bool leftWon, const std::string& winnerName) {
    if (auto* banner = (leftWon ? winnerView_Left : winnerView_Right).get()) {
        banner->SetWinningViewValues(winnerName);
        banner->Display();
    }
}
