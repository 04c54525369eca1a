// The timings of a duel round, in seconds: a settings asset ("Game/GameTimeSettings"), which
// staff may read and change live through the in-game editor. Main thread only.
#pragma once
#include "engine/assets/Asset.h"

class GameTimeSettings : public Engine::Asset {
public:
    float ReadyTime() const { return readyTime; }
    float SteadyMinTime() const { return steadyMinTime; }
    float SteadyMaxTime() const { return steadyMaxTime; }
    float AttackSpanTime() const { return attackSpanTime; }
    float AttackExtraTime() const { return attackExtraTime; }
    float WinnerDelayTime() const { return winnerDelayTime; }
    float WinnerCanvasDelay() const { return winnerCanvasDelay; }

    float readyTime = 1.0f;      // "ready" stays this long before "steady"
    float steadyMinTime = 1.0f;  // bounds of the random "steady" pause
    float steadyMaxTime = 3.0f;
    float attackSpanTime = 1.0f;     // the attack window that opens with "go"
    float attackExtraTime = 0.2f;    // the window every tap during "go" opens anew
    float winnerDelayTime = 0.3f;    // from the strike to the loser's death
    float winnerCanvasDelay = 0.8f;  // before the result shows (after a death or an early tap)
};
