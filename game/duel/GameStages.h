// The game's two stages: stage 0 ("Loading") holds only the loader, which brings in stage 1
// ("Game") and unloads itself; stage 1 holds the bootstrap, the round controller, the input,
// the world (ground, spawn points, effects), the sound, the fighters' templates (FighterRig)
// and every screen (GameScreens). Pictures and sounds come from the resources folder, timings from
// the settings assets "Game/GameTimeSettings" and "Game/RoundsSettings".
//
//   GameStages::Register();   // before Host::Boot(0)
// Main thread only.
#pragma once

namespace GameStages {

inline constexpr const char* kLoadingStage = "Loading";
inline constexpr const char* kGameStage = "Game";

// Registers both stages (replacing earlier registrations).
void Register();
void BuildLoadingStage();
void BuildGameStage();

}  // namespace GameStages
