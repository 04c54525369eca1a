// The stages of the executable. Until the game registers its own, stage 0 is a canvas with one
// button that logs when it is clicked.
#pragma once

namespace Duel {

// Registers stage 0 unless something (the game) already did.
void RegisterAppStages();

}  // namespace Duel
