// The duel's round controller: "ready", then "steady" for a random pause, then "go"; the first
// player to tap their half after "go" strikes first and wins the round, a tap during "steady"
// gives the point to the other player, and a round without taps is a draw. The first player to
// reach the rounds setting wins the match and the rematch screen follows.
//
// Stage data sets the spawn points and the settings; the pick screen creates the fighters and
// calls NewGame. The input calls RegisterSteadyInput and NextRound, the fighters
// RegisterPlayerInput. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "game/duel/GameState.h"
#include "game/duel/GameTimeSettings.h"
#include "game/duel/RoundsSettings.h"
#include "platform/core/Delegate.h"

class SamuraiControllerOneTap;

class GameControllerOneTap : public Engine::Behaviour {
public:
    static Engine::HostRef<GameControllerOneTap> Instance;

    GameControllerOneTap();

    // Registers this controller as Instance, unless a live one is registered already.
    void InstantiateSingleton();

    // Replace the left (right) fighter by a copy of the template at its spawn point; the right
    // copy is mirrored to face left.
    void InstantiateLeftPlayer(SamuraiControllerOneTap* samuraiTemplate);
    void InstantiateRightPlayer(SamuraiControllerOneTap* samuraiTemplate);

    // Resets the score and starts the first round.
    void NewGame();
    // Starts the next round after the wipe, or ends the match when a player has the points.
    // While a round start is pending a second call adds nothing.
    void NextRound();
    // Drops a round start that is still pending (the way home from the rematch screen).
    void CancelPendingRound();
    void RepositionPlayers();
    // A tap during "steady" by the left (true) or right player.
    void RegisterSteadyInput(bool leftMiss);
    // A tap during "go": counted, and the attack window opens anew.
    void RegisterPlayerInput();

    GameState State() const { return state; }
    RoundsSettings* RoundSettings() const { return roundsSettings.get(); }
    SamuraiControllerOneTap* LeftPlayer() const { return leftPlayer.get(); }
    SamuraiControllerOneTap* RightPlayer() const { return rightPlayer.get(); }
    int32_t LeftPlayerScore() const { return leftPlayerScore; }
    int32_t RightPlayerScore() const { return rightPlayerScore; }
    int32_t PlayersRegistered() const { return playersRegistered; }
    float TapTime() const { return tapTime; }
    bool RoundStartPending() const { return roundStartPending; }

    // Stage data.
    Engine::Ref<Engine::Transform> spawningLeftPosition;
    Engine::Ref<Engine::Transform> spawningRightPosition;
    Engine::Ref<GameTimeSettings> timeSettings;
    Engine::Ref<RoundsSettings> roundsSettings;

    Platform::Event<SamuraiControllerOneTap*> OnLeftSamuraiAssigned;
    Platform::Event<SamuraiControllerOneTap*> OnRightSamuraiAssigned;

protected:
    void Start() override;

private:
    SamuraiControllerOneTap* Spawn(SamuraiControllerOneTap* samuraiTemplate, Engine::Transform* spawn);
    void StartRound();
    void ReadyPlayer();
    void SteadyPlayer();
    void ReadyAttack();
    void SamuraisFight();
    void KillSamurai(bool leftWon);
    void DisplayResult(bool leftWon);
    Engine::Routine FrameCountedWait(float waitingTime, void (GameControllerOneTap::*finalStep)());
    Engine::Routine ReadyRoutine(float waitingTime);
    Engine::Routine AttackRoutine(float waitingTime);
    SamuraiControllerOneTap* Fighter(bool left) const { return left ? leftPlayer.get() : rightPlayer.get(); }

    GameState state = GameState::WAITING;
    Engine::Ref<SamuraiControllerOneTap> leftPlayer;
    Engine::Ref<SamuraiControllerOneTap> rightPlayer;
    int32_t leftPlayerScore = 0;
    int32_t rightPlayerScore = 0;
    Engine::RoutineHandle readyPhaseRoutine;
    Engine::RoutineHandle attackPhaseRoutine;
    int32_t playersRegistered = 0;
    float tapTime = 0;
    bool roundStartPending = false;
    uint32_t roundStartToken = 0;  // a delayed round start runs only while it still holds this
};
