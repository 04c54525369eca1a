/*
 * Assembles the loading stage and the game stage in code and registers both with the engine.
 * BuildGameStage creates the services and managers, loads sounds and settings, makes the fighter
 * templates and the world, and finally hands everything to GameScreens::Build. The helpers above
 * it fill in the managers they are given: SetUpSound the sound controller, BuildWorld the feedback
 * controller's effects. The order matters, since later steps take pointers and settings made by
 * earlier ones.
 */
#include "game/duel/GameStages.h"

#include <iterator>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/log/Debug.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuild.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/duel/FighterRig.h"
#include "game/duel/GameAssets.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/InputManagerOneTap.h"
#include "game/duel/Loading.h"
#include "game/duel/ManagersController.h"
#include "game/duel/WorldPlacement.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/SoundController.h"
#include "game/screens/GamePalette.h"
#include "game/screens/GameScreens.h"
#include "game/screens/ObjectDisabler.h"
#include "game/screens/UIController.h"
#include "game/selection/ProcessDeepLinkManager.h"
#include "services/registry/ServicesManager.h"

namespace GameStages {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using namespace Engine::UI::Build;
using namespace GamePalette;

// --- sound -----------------------------------------------------------------------------------

Engine::AudioSource* Source(const std::string& name, SceneObject* parent, bool loop, float volume) {
    // The source sits on a child object of its own, named after its purpose.
    auto* o = SceneObject::Create(name, parent->transform());
    auto& source = o->AddComponent<Engine::AudioSource>();
    // Nothing should sound while the stage is being built; playing is left to whoever holds the
    // source.
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return &source;
}

// The three sources play at once (music under the drums and a voice line), and the mixer sums
// them as they are: their volumes add up to about 1, so clips that peak at 0.85 of full scale
// stay below it together.
void SetUpSound(SoundController& sound, SceneObject* owner, GameAssets& assets) {
    // The volumes sum to 1.02, so three clips peaking together at 0.85 reach about 0.87 of full
    // scale. Raising one volume means lowering another to keep that margin.
    sound.musicSource = Source("Music", owner, true, 0.22f);
    sound.soundSource = Source("Effects", owner, false, 0.38f);
    sound.voiceSource = Source("Voice", owner, false, 0.42f);
    sound.menu = assets.Clip("Sounds/Music/menu.wav");
    sound.characterSelection = assets.Clip("Sounds/Music/character_selection.wav");
    sound.readyDrums = assets.Clip("Sounds/Effects/ready_drums.wav");
    sound.swordsCollision = assets.Clip("Sounds/Effects/swords_collision.wav");
    sound.missHit = assets.Clip("Sounds/Effects/miss_hit.wav");
    // The list holds variants of one sound; another swing needs only its name here and its file in
    // the folder.
    for (const char* swing : {"swing_1", "swing_2", "swing_3"})
        sound.swingSound.emplace_back(assets.Clip(std::string("Sounds/Effects/") + swing + ".wav"));
    for (const char* title : {"title_1", "title_2"})
        sound.titleVoice.emplace_back(assets.Clip(std::string("Sounds/Voices/") + title + ".wav"));
    sound.selectYourFrunkel = assets.Clip("Sounds/Voices/select_your_frunkel.wav");
    // The voices are added in the order of Fighters(), so a fighter's index also finds its voice.
    // The file "hanzo" gives "Sounds/Voices/name_hanzo.wav".
    for (const auto& kind : FighterRig::Fighters())
        sound.frunkelsVoice.emplace_back(
            assets.Clip(std::string("Sounds/Voices/name_") + kind.file + ".wav"));
    sound.roundWin = assets.Clip("Sounds/Voices/round_win.wav");
    sound.matchWin = assets.Clip("Sounds/Voices/match_win.wav");
}

// --- the world: ground, fighters' spawn points and effects ---------------------------------------

struct World {
    // Both pointers refer to objects of the stage; the struct only carries them from BuildWorld to
    // the game controller.
    Engine::Transform* spawnLeft = nullptr;
    Engine::Transform* spawnRight = nullptr;
};

// Makes a short effect that switches itself off: its only clip lasts 0.35 seconds and raises
// DisableSceneObject at its end. Showing the effect means activating the object, and that has to
// be done anew for each hit.
SceneObject* Flash(const std::string& name, SceneObject* parent, Vector2 offset, Vector2 size, Color color,
                   std::shared_ptr<Engine::Sprite> sprite) {
    auto* o = Box(name, parent, offset, size);
    AddImage(o, color, std::move(sprite));
    auto* controller = Engine::AnimatorController::Create(name);
    auto* clip = Engine::AnimationClip::Create("Flash", 0.35f);
    // The event time equals the clip length, so changing the length means changing both numbers.
    clip->AddEvent({.time = 0.35f, .functionName = "DisableSceneObject"});
    controller->AddState("Flash", clip);
    o->AddComponent<Engine::Animator>().SetRuntimeAnimatorController(controller);
    o->AddComponent<ObjectDisabler>();
    // The effect starts hidden; otherwise it would flash once when the stage opens.
    o->SetActive(false);
    return o;
}

// Builds the canvas behind the duel from back to front: ground, blossom, fighters, then the two
// hit effects. Spawn points are returned, while the effects go straight into the feedback
// controller.
World BuildWorld(FeedbackController& feedback, GameAssets& assets) {
    auto* canvas = RootCanvas("World", 0);
    AddImage(Stretched("Ground", canvas), kWhite, assets.Sprite("Sprites/UI/background.png", {0.5f, 0.5f}));

    auto* blossom = Stretched("Blossom", canvas);
    auto& particles = blossom->AddComponent<Engine::ParticleSystem>();
    particles.SetLoop(true);
    // Six petals a second living four seconds each make about 24 in the air once the flow is
    // steady.
    particles.SetRateOverTime(6);
    particles.SetStartLifetime(4);
    particles.SetStartSpeed(40);
    particles.SetGravityModifier(0.2f);
    // Loaded once and shared by all the fixed petals below.
    auto petal = assets.Sprite("Sprites/UI/petal.png", {0.5f, 0.5f});
    const Vector2 petals[] = {{-200, 300}, {-120, 380}, {-40, 260},  {60, 340},
                              {150, 410},  {210, 280},  {-170, 120}, {190, 150}};
    for (size_t i = 0; i < std::size(petals); ++i)
        AddImage(Box("Petal", blossom, petals[i], {16, 16}), kWhite, petal);
    // Blossom stays hidden until something activates it through the feedback controller's
    // reference.
    blossom->SetActive(false);
    feedback.blossomParticles = blossom;

    auto* fighters = Stretched("Fighters", canvas);
    World world;
    // The x values lie on either side of 270, which is what the choice below tests: 150 goes to
    // spawnLeft and 390 to spawnRight. Moving a point across 270 would assign it to the other
    // side.
    for (auto [name, x] : {std::pair{"SpawnLeft", 150.0f}, std::pair{"SpawnRight", 390.0f}}) {
        auto* spawn = SceneObject::CreateUI(name, fighters->transform());
        // A spawn point has no size of its own; only its position is used to place a fighter.
        spawn->rectTransform()->SetSizeDelta({0, 0});
        spawn->transform()->SetLocalPosition({x, 230, 0});
        spawn->AddComponent<WorldPlacement>().Anchor();
        (x < 270 ? world.spawnLeft : world.spawnRight) = spawn->transform();
    }

    feedback.swordHitEffect = Flash("SwordHit", canvas, {0, -130}, {180, 180}, kWhite,
                                    assets.Sprite("Sprites/UI/spark.png", {0.5f, 0.5f}));
    // A white overlay at 35 percent opacity, without a picture. Its zero size is a placeholder
    // that StretchToParent replaces on the next line.
    auto* flash = Flash("SwordHitFlash", canvas, {0, 0}, {0, 0}, Color{1, 1, 1, 0.35f}, {});
    flash->rectTransform()->StretchToParent();
    feedback.swordHitEffect2 = flash;
    return world;
}

// The services manager joins the game stage first, before anything that reads it.
void AddServicesToGameStage() {
    Pelnor::ServicesManager::ServicesManager::CreateInStage();
}

}  // namespace

// Only the Loading component goes into this stage, and what happens next is left to it.
void BuildLoadingStage() {
    SceneObject::Create("Loading")->AddComponent<Loading>();
}

void BuildGameStage() {
    // This must stay ahead of AnalyticsManager, whose Awake looks for the services manager
    // instance.
    AddServicesToGameStage();
    AnalyticsManager::CreateInStage();
    // The cache lives only while the stage is built. Sprites stay alive through the shared
    // pointers given to their users, so dropping the cache does not take them away.
    GameAssets assets;

    SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    auto& deepLinks = SceneObject::Create("DeepLinks")->AddComponent<ProcessDeepLinkManager>();
    deepLinks.settings = Engine::Resources::Load<DeepLinkSettings>("Game/DeepLinkSettings");

    // The controllers share one object, and the bootstrap component receives pointers to four of
    // them.
    auto* managers = SceneObject::Create("Managers");
    auto& bootstrap = managers->AddComponent<ManagersController>();
    auto& game = managers->AddComponent<GameControllerOneTap>();
    managers->AddComponent<InputManagerOneTap>();
    auto& ui = managers->AddComponent<UIController>();
    auto& feedback = managers->AddComponent<FeedbackController>();
    auto& sound = managers->AddComponent<SoundController>();
    bootstrap._gameControllerOneTap = &game;
    bootstrap._uiController = &ui;
    bootstrap._feedbackController = &feedback;
    bootstrap._soundController = &sound;
    // Clips must be assigned before GameScreens::Build, which receives this sound controller.
    SetUpSound(sound, managers, assets);

    game.timeSettings = Engine::Resources::Load<GameTimeSettings>("Game/GameTimeSettings");
    game.roundsSettings = Engine::Resources::Load<RoundsSettings>("Game/RoundsSettings");
    // Fresh settings take the place of a missing asset, so the stage remains playable after the
    // error is logged.
    if (!game.timeSettings) {
        Engine::Debug::LogError("Game/GameTimeSettings is missing: the built-in timings are used.");
        game.timeSettings = Engine::Resources::CreateInstance<GameTimeSettings>();
    }
    // Without this replacement NextRound would see a limit of 0 rounds and end the match
    // immediately.
    if (!game.roundsSettings) {
        Engine::Debug::LogError("Game/RoundsSettings is missing: the built-in rounds are used.");
        game.roundsSettings = Engine::Resources::CreateInstance<RoundsSettings>();
    }

    // Templates are made once here and passed to the screens; the game controller gets its
    // fighters as copies when a player is instantiated.
    const auto fighters = FighterRig::MakeTemplates(assets);

    const World world = BuildWorld(feedback, assets);
    // Spawn points have to be set before a fighter is picked, because Spawn gives null without
    // them.
    game.spawningLeftPosition = world.spawnLeft;
    game.spawningRightPosition = world.spawnRight;

    // Comes last because the screens need the finished controllers, the settings and the fighter
    // templates.
    GameScreens::Build(ui, sound, game, fighters, assets);
}

void Register() {
    // Loading takes index 0 and the game index 1. Only the builder functions are handed over here;
    // neither stage is built by this call itself.
    Engine::Stages::Register(0, kLoadingStage, BuildLoadingStage);
    Engine::Stages::Register(1, kGameStage, BuildGameStage);
}

}  // namespace GameStages
