// The timings of a duel round, in seconds: a settings asset ("Game/GameTimeSettings"), which
// staff may read and change live through the in-game editor. Main thread only.
#pragma once
#include <array>
#include <cstddef>

#include "engine/assets/Asset.h"

class GameTimeSettings : public Engine::Asset {
public:
    // The longest pause a phase may ask for; a longer one would leave the players before a
    // screen that never moves on.
    static constexpr float kMaxSeconds = 60.0f;

    // Each time is read at most kMaxSeconds: a longer one (or one that is not a number, read as 0)
    // is logged once and the nearest sound value used. 0 and negative times are read as they are.
    float ReadyTime() const { return Read(0, readyTime); }
    float SteadyMinTime() const { return Read(1, steadyMinTime); }
    float SteadyMaxTime() const { return Read(2, steadyMaxTime); }
    float AttackSpanTime() const { return Read(3, attackSpanTime); }
    float AttackExtraTime() const { return Read(4, attackExtraTime); }
    float WinnerDelayTime() const { return Read(5, winnerDelayTime); }
    float WinnerCanvasDelay() const { return Read(6, winnerCanvasDelay); }

    float readyTime = 1.0f;      // "ready" stays this long before "steady"
    float steadyMinTime = 1.0f;  // bounds of the random "steady" pause
    float steadyMaxTime = 3.0f;
    float attackSpanTime = 1.0f;     // the attack window that opens with "go"
    float attackExtraTime = 0.2f;    // the window every tap during "go" opens anew
    float winnerDelayTime = 0.3f;    // from the strike to the loser's death
    float winnerCanvasDelay = 0.8f;  // before the result shows (after a death or an early tap)

private:
    float Read(size_t field, float value) const;
    mutable std::array<float, 7> reported{};  // per field, the unsound value last logged
};
