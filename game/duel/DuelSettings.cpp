// Registration of the round's settings assets and the text form of the round phases.
#include "devtools/editor/ExposeAttributes.h"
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

// Both settings carry the in-game editor's class marker and a field marker on every field, so
// staff can read and change the values live.
using Pelnor::InGame::Editor::ExposeClassAttribute;
using Pelnor::InGame::Editor::ExposeFieldAttribute;

REFLECT_TYPE(GameTimeSettings, "GameTimeSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("readyTime", &Self::readyTime).attribute(ExposeFieldAttribute{});
    field("steadyMinTime", &Self::steadyMinTime).attribute(ExposeFieldAttribute{});
    field("steadyMaxTime", &Self::steadyMaxTime).attribute(ExposeFieldAttribute{});
    field("attackSpanTime", &Self::attackSpanTime).attribute(ExposeFieldAttribute{});
    field("attackExtraTime", &Self::attackExtraTime).attribute(ExposeFieldAttribute{});
    field("winnerDelayTime", &Self::winnerDelayTime).attribute(ExposeFieldAttribute{});
    field("winnerCanvasDelay", &Self::winnerCanvasDelay).attribute(ExposeFieldAttribute{});
    property("ReadyTime", &Self::ReadyTime);
    property("SteadyMinTime", &Self::SteadyMinTime);
    property("SteadyMaxTime", &Self::SteadyMaxTime);
    property("AttackSpanTime", &Self::AttackSpanTime);
    property("AttackExtraTime", &Self::AttackExtraTime);
    property("WinnerDelayTime", &Self::WinnerDelayTime);
    property("WinnerCanvasDelay", &Self::WinnerCanvasDelay);
}

REFLECT_TYPE(RoundsSettings, "RoundsSettings", Engine::Asset) {
    attribute(ExposeClassAttribute{});
    field("rounds", &Self::rounds).attribute(ExposeFieldAttribute{});
    property("Rounds", &Self::Rounds);
}
