// Registration of the round's settings assets and the text form of the round phases.
#include "game/duel/GameState.h"
#include "game/duel/GameTimeSettings.h"
#include "game/duel/RoundsSettings.h"
#include "platform/reflection/Reflect.h"

std::string ToString(GameState state) {
    switch (state) {
        case GameState::WAITING:
            return "WAITING";
        case GameState::STEADY:
            return "STEADY";
        case GameState::PLAYING:
            return "PLAYING";
        case GameState::ATTACKING:
            return "ATTACKING";
        case GameState::GAME_OVER:
            return "GAME_OVER";
    }
    return std::to_string(static_cast<int32_t>(state));
}

REFLECT_ENUM(GameState, "GameState") {
    value("WAITING", GameState::WAITING);
    value("STEADY", GameState::STEADY);
    value("PLAYING", GameState::PLAYING);
    value("ATTACKING", GameState::ATTACKING);
    value("GAME_OVER", GameState::GAME_OVER);
}

// The in-game editor's exposure markers (its class and field attributes) join these blocks once
// the editor's marker types exist: `attribute(ExposeClassAttribute{})` on the type and
// `.attribute(ExposeFieldAttribute{})` on each field.
REFLECT_TYPE(GameTimeSettings, "GameTimeSettings", Engine::Asset) {
    field("readyTime", &Self::readyTime);
    field("steadyMinTime", &Self::steadyMinTime);
    field("steadyMaxTime", &Self::steadyMaxTime);
    field("attackSpanTime", &Self::attackSpanTime);
    field("attackExtraTime", &Self::attackExtraTime);
    field("winnerDelayTime", &Self::winnerDelayTime);
    field("winnerCanvasDelay", &Self::winnerCanvasDelay);
    property("ReadyTime", &Self::ReadyTime);
    property("SteadyMinTime", &Self::SteadyMinTime);
    property("SteadyMaxTime", &Self::SteadyMaxTime);
    property("AttackSpanTime", &Self::AttackSpanTime);
    property("AttackExtraTime", &Self::AttackExtraTime);
    property("WinnerDelayTime", &Self::WinnerDelayTime);
    property("WinnerCanvasDelay", &Self::WinnerCanvasDelay);
}

REFLECT_TYPE(RoundsSettings, "RoundsSettings", Engine::Asset) {
    field("rounds", &Self::rounds);
    property("Rounds", &Self::Rounds);
}
