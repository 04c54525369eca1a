// The game's two stages: stage 0 ("Loading") holds only the loader, which brings in stage 1
// ("Game") and unloads itself; stage 1 holds the bootstrap, the round controller, the input,
// every screen, the fighter pick screen with its fighters and the hidden one, the spawn points,
// the sound and the effects. Pictures and sounds come from the resources folder, timings from
// the settings assets "Game/GameTimeSettings" and "Game/RoundsSettings".
//
//   GameStages::Register();   // before Host::Boot(0)
// Main thread only.
#pragma once
#include <string>
#include <vector>

namespace GameStages {

inline constexpr const char* kLoadingStage = "Loading";
inline constexpr const char* kGameStage = "Game";

// The fighters on the pick screen, in button order; the last one is the hidden fighter.
struct FighterKind {
    const char* name;  // the display name
    const char* file;  // the pictures' and name voice's file stem
};
const std::vector<FighterKind>& Fighters();

// Registers both stages (replacing earlier registrations).
void Register();
void BuildLoadingStage();
void BuildGameStage();

}  // namespace GameStages
