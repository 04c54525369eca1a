// The phases of a duel round, as the round controller and the input read them.
#pragma once
#include <cstdint>
#include <string>

enum class GameState : int32_t {
    WAITING = 0,    // between phases; taps are ignored
    STEADY = 1,     // "steady" is shown; a tap now is an early tap
    PLAYING = 2,    // "go" is shown; a tap now is an attack
    ATTACKING = 3,  // the duel is being resolved; taps are ignored
    GAME_OVER = 4,  // the round's result is shown; a tap starts the next round
};

std::string ToString(GameState state);
