// The game stage's screens, built on their canvases with their texts, pictures and controls
// bound: intro, home (with the sound button), the fighter pick screen, the score bar, the
// round's call-outs ("READY", "STEADY...", "GO!", miss, draw), the winner banners, the rematch
// screen and the circle wipe. Every call-out stands on a plate sized to its text, so it reads
// over whatever the world shows behind it. Main thread only.
#pragma once
#include <vector>

#include "game/duel/GameAssets.h"

class GameControllerOneTap;
class SamuraiControllerOneTap;
class SoundController;
class UIController;

namespace GameScreens {

// Builds the screens into the active stage and sets the screen controller's fields; `fighters`
// are the pick screen's templates in button order, the last one the hidden fighter.
void Build(UIController& ui, SoundController& sound, GameControllerOneTap& game,
           const std::vector<SamuraiControllerOneTap*>& fighters, GameAssets& assets);

}  // namespace GameScreens
