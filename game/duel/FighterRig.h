// The fighters' rig: the animation states every fighter shares (with the events that hide the
// reaction-time label and land the blade), the label template, and one template per fighter
// kind with its poses' pictures, avatar and portrait from the resources folder.
//
//   GameAssets assets;
//   std::vector<SamuraiControllerOneTap*> templates = FighterRig::MakeTemplates(assets);
// Main thread only.
#pragma once
#include <vector>

#include "game/duel/GameAssets.h"

class SamuraiControllerOneTap;

namespace FighterRig {

// The fighters on the pick screen, in button order; the last one is the hidden fighter.
struct FighterKind {
    const char* name;  // the display name
    const char* file;  // the pictures' and name voice's file stem
};
const std::vector<FighterKind>& Fighters();

// One template per kind of Fighters(), in the same order, sharing one animation controller
// and one label template.
std::vector<SamuraiControllerOneTap*> MakeTemplates(GameAssets& assets);

}  // namespace FighterRig
