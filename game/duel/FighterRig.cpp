/*
 * Builds the prefabs from which the duel's fighters are later copied. MakeTemplates first creates
 * one animator controller and one time label, then runs through Fighters() and makes a template
 * for each kind that points to both shared objects. State names tie the parts together: the
 * controller's states and the pose pictures use the same strings. Pictures are found through the
 * kind's file stem, so adding a kind also means adding its set of pictures.
 */
#include "game/duel/FighterRig.h"

#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/ui/UIBuild.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/duel/SamuraiPoseView.h"
#include "game/duel/TimeCanvas.h"
#include "game/duel/WorldPlacement.h"
#include "game/screens/GamePalette.h"

namespace FighterRig {

namespace {

using Engine::SceneObject;
using namespace Engine::UI::Build;
using namespace GamePalette;

// Idle and Steady are created with a third argument of true, while Attack, Die and MissHit leave
// it at its default. Events name their handler as text, so renaming HideTime or HitEffect in the
// code that receives them means changing the string here too.
Engine::AnimatorController* FighterController() {
    auto* controller = Engine::AnimatorController::Create("Samurai");
    auto* idle = Engine::AnimationClip::Create("Idle", 1.0f, true);
    auto* steady = Engine::AnimationClip::Create("Steady", 1.0f, true);
    // The label of the last round goes when the players brace for the next one.
    steady->AddEvent({.time = 0.0f, .functionName = "HideTime"});
    auto* attack = Engine::AnimationClip::Create("Attack", 0.4f);
    auto* die = Engine::AnimationClip::Create("Die", 1.0f);
    // The blade lands as the loser falls: one sword hit per fought round.
    die->AddEvent({.time = 0.0f, .functionName = "HitEffect"});
    auto* miss = Engine::AnimationClip::Create("MissHit", 0.6f);
    // These names must equal the keys of the pose map filled in FighterTemplate.
    controller->AddState("Idle", idle);
    controller->AddState("Steady", steady);
    controller->AddState("Attack", attack);
    controller->AddState("Die", die);
    controller->AddState("MissHit", miss);
    return controller;
}

// The label stands on a plate of its own, so it reads over the sky, the hills or the ground.
TimeCanvas* LabelTemplate() {
    auto* root = SceneObject::CreatePrefab("TimeLabel");
    root->UseRectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<WorldPlacement>().Anchor();
    auto& label = root->AddComponent<TimeCanvas>();
    AddImage(Box("Plate", root, {0, 230}, {220, 44}), kPlate);
    // The text starts empty and the label keeps a pointer to it, so the label can fill it in when
    // there is a time to show.
    label.timeText = &AddText(Box("Text", root, {0, 230}, {210, 40}), "", 26, kWhite);
    label.greenColor = kPlayer1;
    label.yellowColor = kPlayer2;
    return &label;
}

// Makes one fighter prefab: the root carries the placement, the animator and the controller, and a
// child named Graphics carries the picture and the poses.
SamuraiControllerOneTap* FighterTemplate(const FighterKind& kind, GameAssets& assets,
                                         Engine::AnimatorController* controller, TimeCanvas* label) {
    auto* root = SceneObject::CreatePrefab(kind.name);
    auto* rect = root->UseRectTransform();
    rect->SetSizeDelta({160, 200});
    // The pivot is the middle of the bottom edge, so the fighter's position is where the feet
    // stand.
    rect->SetPivot({0.5f, 0.0f});
    root->AddComponent<WorldPlacement>().Anchor();
    root->AddComponent<Engine::Animator>().SetRuntimeAnimatorController(controller);
    auto& samurai = root->AddComponent<SamuraiControllerOneTap>();

    auto* graphics = SceneObject::CreateUI("Graphics", root->transform());
    auto* g = graphics->rectTransform();
    g->SetAnchorMin({0.5f, 0.0f});
    g->SetAnchorMax({0.5f, 0.0f});
    g->SetPivot({0.5f, 0.0f});
    g->SetSizeDelta({160, 200});
    // For the kind with file "kenji" the stem is "Sprites/Fighters/kenji", so the idle picture is
    // "Sprites/Fighters/kenji_idle.png".
    const std::string stem = std::string("Sprites/Fighters/") + kind.file;
    AddImage(graphics, kWhite, assets.Sprite(stem + "_idle.png"));
    auto& poses = graphics->AddComponent<SamuraiPoseView>();
    // Each state gets two pictures, the plain one and a "_left" one. State and file names are
    // paired by hand because they do not always match: MissHit uses the file ending "_miss". The
    // idle picture loaded above comes from the asset cache here.
    for (auto [state, file] : {std::pair{"Idle", "idle"},
                               {"Steady", "steady"},
                               {"Attack", "attack"},
                               {"Die", "die"},
                               {"MissHit", "miss"}})
        poses.poses[state] = {assets.Sprite(stem + "_" + file + ".png"),
                              assets.Sprite(stem + "_" + file + "_left.png")};

    samurai.displayName = kind.name;
    // The square and the portrait ask for a centred pivot, unlike the poses, which keep the
    // default at the bottom edge.
    samurai.spriteSquare = assets.Sprite(stem + "_square.png", {0.5f, 0.5f});
    samurai.spritePortrait = assets.Sprite(stem + "_portrait.png", {0.5f, 0.5f});
    samurai.graphicsParent = graphics->transform();
    samurai.timeCanvasTemplate = label;
    return &samurai;
}

}  // namespace

const std::vector<FighterKind>& Fighters() {
    // The order counts: templates and name voices are built by walking this list, so they match by
    // position.
    static const std::vector<FighterKind> kinds{
        {"Kenji", "kenji"}, {"Hanzo", "hanzo"}, {"Yuki", "yuki"}, {"Ronin", "ronin"}, {"Oni", "oni"}};
    return kinds;
}

std::vector<SamuraiControllerOneTap*> MakeTemplates(GameAssets& assets) {
    auto* controller = FighterController();
    auto* label = LabelTemplate();
    std::vector<SamuraiControllerOneTap*> templates;
    // Every template receives the same controller and label pointers, so a change to either
    // reaches all fighters.
    for (const auto& kind : Fighters()) templates.push_back(FighterTemplate(kind, assets, controller, label));
    return templates;
}

}  // namespace FighterRig
