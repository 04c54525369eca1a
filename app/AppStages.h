// The stages of the executable. Until the game registers its own, stage 0 is a canvas with one
// button that logs when it is clicked.
#pragma once
#include "engine/core/Types.h"

namespace Duel {

inline constexpr Engine::Color kCanvasColor{0.93f, 0.89f, 0.80f, 1};  // paper
inline constexpr Engine::Color kButtonColor{0.70f, 0.13f, 0.13f, 1};  // vermilion

// The line the placeholder button logs.
inline constexpr const char* kStartClicked = "Start button clicked";

// Registers stage 0 unless something (the game) already did.
void RegisterAppStages();
// Builds the placeholder stage's objects into the active stage.
void BuildPlaceholderStage();

}  // namespace Duel
