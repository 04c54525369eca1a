/*
 * Runs the duel as a chain of delayed steps, each of which schedules the next. NextRound leads
 * through the wipe to StartRound, ReadyPlayer, SteadyPlayer and ReadyAttack, then SamuraisFight,
 * KillSamurai and DisplayResult. Two input calls bend that chain: RegisterSteadyInput stops the
 * steady wait and ends the round early, and RegisterPlayerInput restarts the attack wait. The
 * phase in state, the scores and the tap count are shared by all steps, while screens, sounds and
 * settings may each be absent.
 */
#include "game/duel/GameControllerOneTap.h"

#include "engine/core/Time.h"
#include "game/duel/InstantiateAt.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/duel/Util.h"
#include "game/feedback/SoundController.h"
#include "game/screens/UIController.h"

Engine::HostRef<GameControllerOneTap> GameControllerOneTap::Instance;

namespace {
// NextRound waits this long before StartRound, so the old views are swapped while the wipe covers
// them.
constexpr float kTransitionDelay = 0.4f;  // the wipe's growing half

UIController* Screens() {
    return UIController::Instance.get();
}
SoundController* Sounds() {
    return SoundController::Instance.get();
}
}  // namespace

// Each event starts with a handler that does nothing, so raising it never finds it empty.
GameControllerOneTap::GameControllerOneTap() {
    OnLeftSamuraiAssigned.Subscribe([](SamuraiControllerOneTap*) {});
    OnRightSamuraiAssigned.Subscribe([](SamuraiControllerOneTap*) {});
}

void GameControllerOneTap::InstantiateSingleton() {
    RegisterSingleton(Instance, this, "GameControllerOneTap");
}

void GameControllerOneTap::Start() {
    if (auto* ui = Screens()) ui->Intro();
}

SamuraiControllerOneTap* GameControllerOneTap::Spawn(SamuraiControllerOneTap* samuraiTemplate,
                                                     Engine::Transform* spawn) {
    // A missing template or spawn point gives null, which the callers store and pass on as the new
    // player.
    if (!samuraiTemplate || !spawn) return nullptr;
    return InstantiateAt(samuraiTemplate, spawn->parent(), spawn->position());
}

void GameControllerOneTap::InstantiateLeftPlayer(SamuraiControllerOneTap* samuraiTemplate) {
    // The old copy goes first, so picking again does not leave two fighters on one side.
    if (auto* old = leftPlayer.get()) Engine::Destroy(old->sceneObject());
    leftPlayer = Spawn(samuraiTemplate, spawningLeftPosition.get());
    OnLeftSamuraiAssigned.Invoke(leftPlayer.get());
}

void GameControllerOneTap::InstantiateRightPlayer(SamuraiControllerOneTap* samuraiTemplate) {
    if (auto* old = rightPlayer.get()) Engine::Destroy(old->sceneObject());
    rightPlayer = Spawn(samuraiTemplate, spawningRightPosition.get());
    // A negative x scale flips the copy so that it faces the left player.
    if (auto* fighter = rightPlayer.get()) fighter->transform()->SetLocalScale({-1, 1, 1});
    // Raised even when nothing was spawned, so handlers must accept null.
    OnRightSamuraiAssigned.Invoke(rightPlayer.get());
}

void GameControllerOneTap::NewGame() {
    leftPlayerScore = 0;
    rightPlayerScore = 0;
    if (auto* ui = Screens()) ui->ClearScore();
    // The scores must be zero by now, since NextRound compares them with the rounds setting to
    // decide whether to play.
    NextRound();
}

// Either schedules a round or closes the match. With a setting of 3, scores of 2 and 1 start
// another round, while 3 and 1 show the rematch view. Without settings the limit is 0, so even a
// fresh 0 to 0 ends at once.
void GameControllerOneTap::NextRound() {
    state = GameState::WAITING;
    const int32_t rounds = roundsSettings ? roundsSettings->Rounds() : 0;
    if (leftPlayerScore < rounds && rightPlayerScore < rounds) {
        // One round start at a time: a second press of the rematch control within the wipe
        // would otherwise run two rounds side by side.
        if (roundStartPending) return;
        roundStartPending = true;
        // The delayed call keeps its own copy of the number. Start a round (1), cancel (2) and
        // start again (3) within the wipe: the first call wakes with 1, finds 3 and does nothing,
        // so only the second starts a round.
        const uint32_t token = ++roundStartToken;
        if (auto* ui = Screens()) ui->Transition();
        Util::CallDelay(this, kTransitionDelay, [this, token] {
            // This test comes before the flag is cleared; an outdated call must not clear the flag
            // of a newer start.
            if (token != roundStartToken) return;
            roundStartPending = false;
            StartRound();
        });
        return;
    }
    if (auto* ui = Screens()) {
        ui->HideViews();
        ui->Rematch();
    }
    if (auto* sounds = Sounds()) sounds->PlayMatchWin();
}

void GameControllerOneTap::CancelPendingRound() {
    roundStartPending = false;
    // The delay itself keeps running; raising the number makes it end without effect.
    ++roundStartToken;
}

void GameControllerOneTap::StartRound() {
    if (auto* ui = Screens()) ui->HideViews();
    // Count and tap time are cleared before the ready phase, so nothing from the last round
    // reaches the draw test or the displayed times.
    playersRegistered = 0;
    tapTime = 0;
    ReadyPlayer();
    RepositionPlayers();
}

void GameControllerOneTap::RepositionPlayers() {
    if (auto* left = leftPlayer.get(); left && spawningLeftPosition)
        left->PrepareSamurai(spawningLeftPosition->position());
    if (auto* right = rightPlayer.get(); right && spawningRightPosition)
        right->PrepareSamurai(spawningRightPosition->position());
}

void GameControllerOneTap::ReadyPlayer() {
    if (auto* ui = Screens()) ui->Ready();
    if (auto* sounds = Sounds()) sounds->PlayDrums();
    // The state stays WAITING for this delay and becomes STEADY only when SteadyPlayer runs.
    Util::CallDelay(this, timeSettings ? timeSettings->ReadyTime() : 0.0f, [this] { SteadyPlayer(); });
}

void GameControllerOneTap::SteadyPlayer() {
    state = GameState::STEADY;
    if (auto* ui = Screens()) ui->Steady();
    if (auto* sounds = Sounds()) sounds->PlayDrums();
    if (auto* left = leftPlayer.get()) left->SteadyAnimation();
    if (auto* right = rightPlayer.get()) right->SteadyAnimation();
    // A new random pause each round keeps the players from learning when "go" comes.
    const float pause =
        timeSettings ? Engine::Random::Range(timeSettings->SteadyMinTime(), timeSettings->SteadyMaxTime())
                     : 0.0f;
    // The handle is kept so that a tap during steady can stop the wait before ReadyAttack runs.
    readyPhaseRoutine = StartRoutine(ReadyRoutine(pause));
}

// The two waits count frames: the delta time of the frame that starts them already counts, and
// a wait of 0 or less runs its final step before the starting call returns.
Engine::Routine GameControllerOneTap::FrameCountedWait(float waitingTime,
                                                       void (GameControllerOneTap::*finalStep)()) {
    float t = 0;
    // Time is added before each yield. With a wait of 0.05 and frames of 0.02 seconds, t goes
    // 0.02, 0.04, 0.06, and the final step runs on the third frame after the start.
    while (t < waitingTime) {
        t += Engine::Time::deltaTime();
        co_yield nullptr;
    }
    (this->*finalStep)();
}

Engine::Routine GameControllerOneTap::ReadyRoutine(float waitingTime) {
    return FrameCountedWait(waitingTime, &GameControllerOneTap::ReadyAttack);
}

Engine::Routine GameControllerOneTap::AttackRoutine(float waitingTime) {
    return FrameCountedWait(waitingTime, &GameControllerOneTap::SamuraisFight);
}

void GameControllerOneTap::ReadyAttack() {
    if (auto* ui = Screens()) ui->Go();
    state = GameState::PLAYING;
    // The moment of "go", handed to both fighters in DisplayResult as the base for their times.
    tapTime = Engine::Time::time();
    attackPhaseRoutine = StartRoutine(AttackRoutine(timeSettings ? timeSettings->AttackSpanTime() : 0.0f));
}

// A tap replaces the running wait with one of AttackExtraTime, which gives the other player a last
// chance to answer. A second tap does the same again, so the fight starts that long after the
// latest tap.
void GameControllerOneTap::RegisterPlayerInput() {
    ++playersRegistered;
    StopRoutine(attackPhaseRoutine);
    attackPhaseRoutine = StartRoutine(AttackRoutine(timeSettings ? timeSettings->AttackExtraTime() : 0.0f));
}

void GameControllerOneTap::SamuraisFight() {
    // Leaving PLAYING first marks the tapping phase as over before anything else happens.
    state = GameState::ATTACKING;
    if (auto* ui = Screens()) ui->HideGo();
    // Nobody tapped: the round is a draw, no score changes and no later step is scheduled.
    if (playersRegistered == 0) {
        state = GameState::GAME_OVER;
        if (auto* ui = Screens()) ui->Draw();
        return;
    }
    auto* left = leftPlayer.get();
    auto* right = rightPlayer.get();
    if (left) left->AttackAnimation();
    if (right) right->AttackAnimation();
    // Equal times (taps in one frame) and a failed comparison go to the right player.
    const bool leftWon = left && right && left->AttackTime() < right->AttackTime();
    if (leftWon)
        ++leftPlayerScore;
    else
        ++rightPlayerScore;
    // The winner is captured by value and passed along the chain, so the later steps do not
    // compare again.
    Util::CallDelay(this, timeSettings ? timeSettings->WinnerDelayTime() : 0.0f,
                    [this, leftWon] { KillSamurai(leftWon); });
}

void GameControllerOneTap::KillSamurai(bool leftWon) {
    // Fighter(true) is the left player, so the negated flag selects the loser.
    if (auto* loser = Fighter(!leftWon)) loser->DieAnimation();
    if (auto* ui = Screens()) ui->ScorePoints(leftWon, leftWon ? leftPlayerScore : rightPlayerScore);
    Util::CallDelay(this, timeSettings ? timeSettings->WinnerCanvasDelay() : 0.0f,
                    [this, leftWon] { DisplayResult(leftWon); });
}

void GameControllerOneTap::DisplayResult(bool leftWon) {
    // The score was raised back in SamuraisFight; this step only opens the way to the next round
    // and shows the result.
    state = GameState::GAME_OVER;
    auto* winner = Fighter(leftWon);
    // A missing winner gives an empty name, and the winner view is still shown.
    const std::string name = winner ? winner->Name() : std::string();
    if (auto* left = leftPlayer.get()) left->DisplayTime(tapTime, true);
    if (auto* right = rightPlayer.get()) right->DisplayTime(tapTime, false);
    if (auto* ui = Screens()) ui->Winner(leftWon, name);
}

void GameControllerOneTap::RegisterSteadyInput(bool leftMiss) {
    // Set before anything else, so the phase is no longer STEADY while the miss plays out.
    state = GameState::WAITING;
    // Without this stop, "go" would still appear after the round was decided.
    StopRoutine(readyPhaseRoutine);
    if (auto* misser = Fighter(leftMiss)) misser->MissAnimation();
    const bool otherIsLeft = !leftMiss;
    // The point goes to the player who did not tap, and the raised score is what the screen
    // receives.
    const int32_t score = otherIsLeft ? ++leftPlayerScore : ++rightPlayerScore;
    if (auto* ui = Screens()) ui->ScorePoints(otherIsLeft, score);
    Util::CallDelay(this, timeSettings ? timeSettings->WinnerCanvasDelay() : 0.0f, [this] {
        state = GameState::GAME_OVER;
        if (auto* ui = Screens()) ui->Miss();
    });
}
