#include "game/duel/GameStages.h"

#include "services/registry/ServicesManager.h"

#include <functional>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/log/Debug.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/duel/GameAssets.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/InputManagerOneTap.h"
#include "game/duel/Loading.h"
#include "game/duel/ManagersController.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/duel/SamuraiPoseView.h"
#include "game/duel/TimeCanvas.h"
#include "game/duel/WorldPlacement.h"
#include "game/feedback/FeedbackController.h"
#include "game/feedback/SoundController.h"
#include "game/screens/ObjectDisabler.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "game/screens/TransitionView.h"
#include "game/screens/UIController.h"
#include "game/screens/WinnerView.h"
#include "game/selection/CharacterSelector.h"
#include "game/selection/CharacterSelectorView.h"
#include "game/selection/GoToWebsite.h"
#include "game/selection/ProcessDeepLinkManager.h"
#include "game/selection/SpecialCharacter.h"

namespace GameStages {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::TextAnchor;

constexpr Color kPlayer1{0.35f, 0.85f, 0.35f, 1};
constexpr Color kPlayer2{0.95f, 0.85f, 0.2f, 1};
constexpr Color kInk{0.08f, 0.06f, 0.1f, 1};
constexpr Color kPaper{0.96f, 0.93f, 0.86f, 1};
constexpr Color kVermilion{0.75f, 0.16f, 0.14f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// --- building blocks ---------------------------------------------------------------------

// A UI object centred on its parent's centre, moved by `offset`, of `size` pixels.
SceneObject* Box(const std::string& name, SceneObject* parent, Vector2 offset, Vector2 size) {
    auto* o = SceneObject::CreateUI(name, parent ? parent->transform() : nullptr);
    auto* rect = o->rectTransform();
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return o;
}

SceneObject* Stretched(const std::string& name, SceneObject* parent) {
    auto* o = SceneObject::CreateUI(name, parent ? parent->transform() : nullptr);
    o->rectTransform()->StretchToParent();
    return o;
}

SceneObject* CanvasRoot(const std::string& name, int32_t order) {
    auto* o = SceneObject::CreateUI(name);
    o->AddComponent<Engine::UI::Canvas>().SetSortingOrder(order);
    o->rectTransform()->StretchToParent();
    return o;
}

Engine::UI::Image& AddImage(SceneObject* o, Color color, std::shared_ptr<Engine::Sprite> sprite = {},
                            bool raycast = false) {
    auto& image = o->AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(raycast);
    return image;
}

Engine::UI::Text& AddText(SceneObject* o, const std::string& value, int32_t size, Color color,
                          TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto& text = o->AddComponent<Engine::UI::Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(alignment);
    text.SetRaycastTarget(false);
    text.SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Overflow);
    return text;
}

SceneObject* Label(const std::string& name, SceneObject* parent, const std::string& value, int32_t size,
                   Color color, Vector2 offset, Vector2 box) {
    auto* o = Box(name, parent, offset, box);
    AddText(o, value, size, color);
    return o;
}

// A button with a caption; `onClick` is bound in stage data like any control.
Engine::UI::Button& MakeButton(const std::string& name, SceneObject* parent, const std::string& caption,
                               Vector2 offset, Vector2 size, Color color,
                               Platform::Delegate<void()> onClick) {
    auto* o = Box(name, parent, offset, size);
    auto& image = AddImage(o, color, {}, true);
    auto& button = o->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    if (onClick) button.onClick += onClick;
    auto* text = Stretched("Text", o);
    AddText(text, caption, size.y > 80 ? 44 : 30, kWhite);
    return button;
}

// --- fighters ------------------------------------------------------------------------------

Engine::AnimationEvent At(float time, const char* functionName) {
    Engine::AnimationEvent event;
    event.time = time;
    event.functionName = functionName;
    return event;
}

Engine::AnimatorController* FighterController() {
    auto* controller = Engine::AnimatorController::Create("Samurai");
    auto* idle = Engine::AnimationClip::Create("Idle", 1.0f, true);
    auto* steady = Engine::AnimationClip::Create("Steady", 1.0f, true);
    // The label of the last round goes when the players brace for the next one.
    steady->AddEvent(At(0.0f, "HideTime"));
    auto* attack = Engine::AnimationClip::Create("Attack", 0.4f);
    auto* die = Engine::AnimationClip::Create("Die", 1.0f);
    // The blade lands as the loser falls: one sword hit per fought round.
    die->AddEvent(At(0.0f, "HitEffect"));
    auto* miss = Engine::AnimationClip::Create("MissHit", 0.6f);
    controller->AddState("Idle", idle);
    controller->AddState("Steady", steady);
    controller->AddState("Attack", attack);
    controller->AddState("Die", die);
    controller->AddState("MissHit", miss);
    return controller;
}

TimeCanvas* LabelTemplate() {
    auto* root = SceneObject::CreatePrefab("TimeLabel");
    root->UseRectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<WorldPlacement>().Anchor();
    auto& label = root->AddComponent<TimeCanvas>();
    auto* textObject = Box("Text", root, {0, 230}, {260, 40});
    label.timeText = &AddText(textObject, "", 26, kWhite);
    label.greenColor = kPlayer1;
    label.yellowColor = kPlayer2;
    return &label;
}

SamuraiControllerOneTap* FighterTemplate(const FighterKind& kind, GameAssets& assets,
                                         Engine::AnimatorController* controller, TimeCanvas* label) {
    auto* root = SceneObject::CreatePrefab(kind.name);
    auto* rect = root->UseRectTransform();
    rect->SetSizeDelta({160, 200});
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
    const std::string stem = std::string("Sprites/Fighters/") + kind.file;
    AddImage(graphics, kWhite, assets.Sprite(stem + "_idle.png"));
    auto& poses = graphics->AddComponent<SamuraiPoseView>();
    for (auto [state, file] : {std::pair{"Idle", "idle"},
                               {"Steady", "steady"},
                               {"Attack", "attack"},
                               {"Die", "die"},
                               {"MissHit", "miss"}})
        poses.poses[state] = {assets.Sprite(stem + "_" + file + ".png"),
                              assets.Sprite(stem + "_" + file + "_left.png")};

    samurai.displayName = kind.name;
    samurai.spriteSquare = assets.Sprite(stem + "_square.png", {0.5f, 0.5f});
    samurai.spritePortrait = assets.Sprite(stem + "_portrait.png", {0.5f, 0.5f});
    samurai.graphicsParent = graphics->transform();
    samurai.timeCanvasTemplate = label;
    return &samurai;
}

ScoreSquare* SquareTemplate(GameAssets& assets) {
    auto* root = SceneObject::CreatePrefab("ScoreSquare");
    root->UseRectTransform()->SetSizeDelta({36, 36});
    auto& square = root->AddComponent<ScoreSquare>();
    square.background = &AddImage(root, kWhite, assets.Sprite("Sprites/UI/frame.png", {0.5f, 0.5f}));
    auto* fill = Stretched("Fill", root);
    square.fillingIcon = &AddImage(fill, kWhite, assets.Sprite("Sprites/UI/square.png", {0.5f, 0.5f}));
    fill->transform()->SetLocalScale({0, 0, 0});
    square.leftColor = kPlayer1;
    square.rightColor = kPlayer2;
    return &square;
}

// --- sound -----------------------------------------------------------------------------------

Engine::AudioSource* Source(const std::string& name, SceneObject* parent, bool loop, float volume) {
    auto* o = SceneObject::Create(name, parent->transform());
    auto& source = o->AddComponent<Engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return &source;
}

void SetUpSound(SoundController& sound, SceneObject* owner, GameAssets& assets) {
    sound.musicSource = Source("Music", owner, true, 0.5f);
    sound.soundSource = Source("Effects", owner, false, 0.9f);
    sound.voiceSource = Source("Voice", owner, false, 1.0f);
    sound.menu = assets.Clip("Sounds/Music/menu.wav");
    sound.characterSelection = assets.Clip("Sounds/Music/character_selection.wav");
    sound.readyDrums = assets.Clip("Sounds/Effects/ready_drums.wav");
    sound.swordsCollision = assets.Clip("Sounds/Effects/swords_collision.wav");
    sound.missHit = assets.Clip("Sounds/Effects/miss_hit.wav");
    for (const char* swing : {"swing_1", "swing_2", "swing_3"})
        sound.swingSound.emplace_back(assets.Clip(std::string("Sounds/Effects/") + swing + ".wav"));
    for (const char* title : {"title_1", "title_2"})
        sound.titleVoice.emplace_back(assets.Clip(std::string("Sounds/Voices/") + title + ".wav"));
    sound.selectYourFrunkel = assets.Clip("Sounds/Voices/select_your_frunkel.wav");
    for (const auto& kind : Fighters())
        sound.frunkelsVoice.emplace_back(
            assets.Clip(std::string("Sounds/Voices/name_") + kind.file + ".wav"));
    sound.roundWin = assets.Clip("Sounds/Voices/round_win.wav");
    sound.matchWin = assets.Clip("Sounds/Voices/match_win.wav");
}

// --- the world: ground, fighters' spawn points and effects ---------------------------------------

struct World {
    Engine::Transform* spawnLeft = nullptr;
    Engine::Transform* spawnRight = nullptr;
};

SceneObject* Flash(const std::string& name, SceneObject* parent, Vector2 offset, Vector2 size, Color color,
                   std::shared_ptr<Engine::Sprite> sprite) {
    auto* o = Box(name, parent, offset, size);
    AddImage(o, color, std::move(sprite));
    auto* controller = Engine::AnimatorController::Create(name);
    auto* clip = Engine::AnimationClip::Create("Flash", 0.35f);
    clip->AddEvent(At(0.35f, "DisableSceneObject"));
    controller->AddState("Flash", clip);
    o->AddComponent<Engine::Animator>().SetRuntimeAnimatorController(controller);
    o->AddComponent<ObjectDisabler>();
    o->SetActive(false);
    return o;
}

World BuildWorld(FeedbackController& feedback, GameAssets& assets) {
    auto* canvas = CanvasRoot("World", 0);
    AddImage(Stretched("Ground", canvas), kWhite, assets.Sprite("Sprites/UI/background.png", {0.5f, 0.5f}));

    auto* blossom = Stretched("Blossom", canvas);
    auto& particles = blossom->AddComponent<Engine::ParticleSystem>();
    particles.SetLoop(true);
    particles.SetRateOverTime(6);
    particles.SetStartLifetime(4);
    particles.SetStartSpeed(40);
    particles.SetGravityModifier(0.2f);
    auto petal = assets.Sprite("Sprites/UI/petal.png", {0.5f, 0.5f});
    const Vector2 petals[] = {{-200, 300}, {-120, 380}, {-40, 260},  {60, 340},
                              {150, 410},  {210, 280},  {-170, 120}, {190, 150}};
    for (size_t i = 0; i < std::size(petals); ++i)
        AddImage(Box("Petal", blossom, petals[i], {16, 16}), kWhite, petal);
    blossom->SetActive(false);
    feedback.blossomParticles = blossom;

    auto* fighters = Stretched("Fighters", canvas);
    World world;
    for (auto [name, x] : {std::pair{"SpawnLeft", 150.0f}, std::pair{"SpawnRight", 390.0f}}) {
        auto* spawn = SceneObject::CreateUI(name, fighters->transform());
        spawn->rectTransform()->SetSizeDelta({0, 0});
        spawn->transform()->SetLocalPosition({x, 230, 0});
        spawn->AddComponent<WorldPlacement>().Anchor();
        (x < 270 ? world.spawnLeft : world.spawnRight) = spawn->transform();
    }

    feedback.swordHitEffect = Flash("SwordHit", canvas, {0, -130}, {180, 180}, kWhite,
                                    assets.Sprite("Sprites/UI/spark.png", {0.5f, 0.5f}));
    auto* flash = Flash("SwordHitFlash", canvas, {0, 0}, {0, 0}, Color{1, 1, 1, 0.35f}, {});
    flash->rectTransform()->StretchToParent();
    feedback.swordHitEffect2 = flash;
    return world;
}

// --- screens -------------------------------------------------------------------------------------

SceneObject* TitleScreen(const std::string& name, SceneObject* canvas, GameAssets& assets) {
    auto* view = Stretched(name, canvas);
    AddImage(view, kWhite, assets.Sprite("Sprites/UI/menu_background.png", {0.5f, 0.5f}), true);
    Label("Title", view, "FRUNKEL DUEL", 64, kPaper, {0, 250}, {520, 90});
    return view;
}

CharacterSelector& FighterButton(const std::string& name, SceneObject* grid, Vector2 offset,
                                 CharacterSelectorView& view, bool special) {
    auto* o = Box(name, grid, offset, {150, 150});
    auto& image = AddImage(o, Color{0.22f, 0.2f, 0.26f, 1}, {}, true);
    auto& button = o->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    CharacterSelector& selector =
        special ? o->AddComponent<SpecialCharacter>() : o->AddComponent<CharacterSelector>();
    selector.characterSelectorView = &view;
    selector.character_avatar = &AddImage(Box("Avatar", o, {0, 0}, {112, 112}), kWhite);
    auto* p1 = Box("FrameP1", o, {0, 0}, {150, 150});
    auto* p2 = Box("FrameP2", o, {0, 0}, {134, 134});
    selector.select_box_p1 = p1;
    selector.select_box_p2 = p2;
    return selector;
}

void BuildPickScreen(UIController& ui, const std::vector<SamuraiControllerOneTap*>& fighters,
                     SceneObject* canvas, GameAssets& assets) {
    auto* root = Stretched("CharacterSelect", canvas);
    AddImage(root, Color{0.12f, 0.1f, 0.14f, 1}, {}, true);
    auto& view = root->AddComponent<CharacterSelectorView>();
    ui.characterSelectorView = &view;

    auto* label = Box("ChooseFighter", root, {0, 410}, {520, 64});
    AddImage(label, kPlayer1);
    AddText(Stretched("Text", label), "SELECT YOUR FRUNKEL (P1)", 28, kInk);
    view.chooseFighterLabel = label;
    view._color = kPlayer2;

    for (auto [name, x, color] :
         {std::tuple{"Player1Preview", -135.0f, kPlayer1}, std::tuple{"Player2Preview", 135.0f, kPlayer2}}) {
        auto* preview = Box(name, root, {x, 235}, {220, 250});
        AddImage(Box("Portrait", preview, {0, 25}, {170, 170}), kWhite,
                 assets.Sprite("Sprites/UI/mystery_locked.png", {0.5f, 0.5f}));
        Label("Name", preview, name == std::string("Player1Preview") ? "P1" : "P2", 30, color, {0, -95},
              {220, 40});
        (x < 0 ? view.player1Preview : view.player2Preview) = preview;
    }
    auto* mask = Box("Player2Mask", root, {135, 235}, {230, 260});
    AddImage(mask, Color{0.05f, 0.04f, 0.06f, 0.8f});
    view.player2Mask = mask;

    auto* grid = Box("Fighters", root, {0, -90}, {540, 360});
    auto& website = grid->AddComponent<GoToWebsite>();
    website.settings = Engine::Resources::Load<WebsiteSettings>("Game/WebsiteSettings");
    const Vector2 slots[] = {{-170, 90}, {0, 90}, {170, 90}, {-170, -90}, {0, -90}, {170, -90}};
    const auto& kinds = Fighters();
    for (size_t i = 0; i + 1 < kinds.size(); ++i) {
        CharacterSelector& selector = FighterButton(kinds[i].name, grid, slots[i], view, false);
        selector.samuraiToPlay = fighters[i];
        view.characters.emplace_back(&selector);
    }
    // The hidden fighter keeps its slot while it is hidden.
    auto& special = static_cast<SpecialCharacter&>(FighterButton("Mistery", grid, slots[4], view, true));
    special.samuraiToPlay = fighters.back();
    special.buttonImage = special.character_avatar;
    special.unlockedIcon = assets.Sprite("Sprites/UI/mystery_unlocked.png", {0.5f, 0.5f});
    special.sceneObject()->SetActive(false);
    view.mistery = special.sceneObject();

    CharacterSelector& web = FighterButton("Website", grid, slots[5], view, false);
    web.character_avatar->SetSprite(assets.Sprite("Sprites/UI/website.png", {0.5f, 0.5f}));
    web.goToWebsite = &website;
    view.characters.emplace_back(&web);

    // The selection frames, drawn above the avatars.
    for (auto* selector : grid->GetComponentsInChildren<CharacterSelector>(true)) {
        AddImage(selector->select_box_p1.get(), kPlayer1,
                 assets.Sprite("Sprites/UI/frame.png", {0.5f, 0.5f}));
        AddImage(selector->select_box_p2.get(), kPlayer2,
                 assets.Sprite("Sprites/UI/frame.png", {0.5f, 0.5f}));
        selector->select_box_p1->SetActive(false);
        selector->select_box_p2->SetActive(false);
    }

    auto& ready = MakeButton("Ready", root, "READY", {0, -370}, {280, 90}, kVermilion,
                             Platform::Delegate<void()>(&view, &CharacterSelectorView::ChangeTurn));
    ready.sceneObject()->SetActive(false);
    view.readyBtn = &ready;
    root->SetActive(false);
}

SceneObject* Banner(const std::string& name, SceneObject* canvas, Color color, TextAnchor alignment,
                    WinnerView*& out) {
    auto* banner = Box(name, canvas, {0, 150}, {540, 120});
    AddImage(banner, Color{color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 0.85f});
    auto* textObject = Box("Text", banner, {0, 0}, {500, 100});
    auto& view = banner->AddComponent<WinnerView>();
    view.winnerText = &AddText(textObject, "", 48, color, alignment);
    view.winnerTextDisplay = "WINS";
    Label("Hint", banner, "TAP TO GO ON", 20, kPaper, {0, -48}, {500, 24});
    banner->SetActive(false);
    out = &view;
    return banner;
}

void BuildScreens(UIController& ui, SoundController& sound, GameControllerOneTap& game,
                  const std::vector<SamuraiControllerOneTap*>& fighters, GameAssets& assets) {
    auto* canvas = CanvasRoot("Screens", 10);

    auto* intro = TitleScreen("Intro", canvas, assets);
    Label("Hint", intro, "TAP TO BEGIN", 34, kPaper, {0, -300}, {500, 50});
    auto& introButton = intro->AddComponent<Engine::UI::Button>();
    introButton.SetTargetGraphic(intro->GetComponent<Engine::UI::Image>());
    introButton.onClick += Platform::Delegate<void()>(&ui, &UIController::HideIntro);
    intro->SetActive(false);
    ui.introView = intro;

    auto* home = TitleScreen("Home", canvas, assets);
    MakeButton("Play", home, "PLAY", {0, -100}, {300, 110}, kVermilion,
               Platform::Delegate<void()>(&ui, &UIController::CharacterSelector));
    MakeButton("Sound", home, "SOUND ON/OFF", {0, -240}, {300, 70}, Color{0.3f, 0.25f, 0.35f, 1},
               Platform::Delegate<void()>(&sound, &SoundController::Mute));
    home->SetActive(false);
    ui.homeView = home;

    BuildPickScreen(ui, fighters, canvas, assets);

    auto* score = Box("Score", canvas, {0, 440}, {540, 60});
    auto& scoreView = score->AddComponent<ScoreView>();
    for (auto [name, x, align] : {std::tuple{"Left", -135.0f, TextAnchor::MiddleLeft},
                                  std::tuple{"Right", 135.0f, TextAnchor::MiddleRight}}) {
        auto* side = Box(name, score, {x, 0}, {250, 50});
        auto& row = side->AddComponent<Engine::UI::HorizontalLayoutGroup>();
        row.SetSpacing(10);
        row.SetChildAlignment(align);
        row.SetChildControlWidth(false);
        row.SetChildControlHeight(false);
        row.SetChildForceExpandWidth(false);
        row.SetChildForceExpandHeight(false);
        (x < 0 ? scoreView.leftParent : scoreView.rightParent) = side->transform();
    }
    scoreView.squareTemplate = SquareTemplate(assets);
    score->SetActive(false);
    ui.scoreView = &scoreView;

    auto phase = [&](const std::string& name, const std::string& text, Color color, int32_t size) {
        auto* o = Label(name, canvas, text, size, color, {0, 150}, {540, 120});
        o->SetActive(false);
        return o;
    };
    ui.readyView = phase("Ready", "READY", kPaper, 84);
    ui.steadyView = phase("Steady", "STEADY...", Color{0.98f, 0.6f, 0.2f, 1}, 84);
    ui.goView = phase("Go", "GO!", Color{0.95f, 0.15f, 0.1f, 1}, 110);
    ui.missView = phase("Miss", "TOO EARLY!", Color{0.98f, 0.6f, 0.2f, 1}, 64);
    ui.drawView = phase("Draw", "DRAW", kPaper, 84);

    WinnerView* left = nullptr;
    WinnerView* right = nullptr;
    Banner("WinnerLeft", canvas, kPlayer1, TextAnchor::MiddleLeft, left);
    Banner("WinnerRight", canvas, kPlayer2, TextAnchor::MiddleRight, right);
    ui.winnerView_Left = left;
    ui.winnerView_Right = right;

    auto* rematch = Stretched("Rematch", canvas);
    AddImage(rematch, Color{0.05f, 0.04f, 0.06f, 0.75f}, {}, true);
    Label("Title", rematch, "MATCH OVER", 64, kPaper, {0, 200}, {520, 90});
    MakeButton("Again", rematch, "REMATCH", {0, -40}, {320, 110}, kVermilion,
               Platform::Delegate<void()>(&game, &GameControllerOneTap::NewGame));
    MakeButton("Home", rematch, "HOME", {0, -190}, {320, 90}, Color{0.3f, 0.25f, 0.35f, 1},
               Platform::Delegate<void()>(&ui, &UIController::GoBackHome));
    rematch->SetActive(false);
    ui.rematchView = rematch;

    auto* wipeCanvas = CanvasRoot("Transition", 100);
    auto& wipe = wipeCanvas->AddComponent<TransitionView>();
    auto* circle = Box("Circle", wipeCanvas, {0, 0}, {1200, 1200});
    AddImage(circle, kInk, assets.Sprite("Sprites/UI/circle.png", {0.5f, 0.5f}));
    circle->transform()->SetLocalScale({0, 0, 0});
    wipe.circleBackground = circle->rectTransform();
    ui.transitionView = &wipe;
}

// The services manager joins the game stage first, before anything that reads it.
void AddServicesToGameStage() { Pelnor::ServicesManager::ServicesManager::CreateInStage(); }

}  // namespace

const std::vector<FighterKind>& Fighters() {
    static const std::vector<FighterKind> kinds{
        {"Kenji", "kenji"}, {"Hanzo", "hanzo"}, {"Yuki", "yuki"}, {"Ronin", "ronin"}, {"Oni", "oni"}};
    return kinds;
}

void BuildLoadingStage() {
    SceneObject::Create("Loading")->AddComponent<Loading>();
}

void BuildGameStage() {
    AddServicesToGameStage();
    AnalyticsManager::CreateInStage();
    GameAssets assets;

    SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    auto& deepLinks = SceneObject::Create("DeepLinks")->AddComponent<ProcessDeepLinkManager>();
    deepLinks.settings = Engine::Resources::Load<DeepLinkSettings>("Game/DeepLinkSettings");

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
    SetUpSound(sound, managers, assets);

    game.timeSettings = Engine::Resources::Load<GameTimeSettings>("Game/GameTimeSettings");
    game.roundsSettings = Engine::Resources::Load<RoundsSettings>("Game/RoundsSettings");
    if (!game.timeSettings) {
        Engine::Debug::LogError("Game/GameTimeSettings is missing: the built-in timings are used.");
        game.timeSettings = Engine::Resources::CreateInstance<GameTimeSettings>();
    }
    if (!game.roundsSettings) {
        Engine::Debug::LogError("Game/RoundsSettings is missing: the built-in rounds are used.");
        game.roundsSettings = Engine::Resources::CreateInstance<RoundsSettings>();
    }

    auto* controller = FighterController();
    auto* label = LabelTemplate();
    std::vector<SamuraiControllerOneTap*> fighters;
    for (const auto& kind : Fighters()) fighters.push_back(FighterTemplate(kind, assets, controller, label));

    const World world = BuildWorld(feedback, assets);
    game.spawningLeftPosition = world.spawnLeft;
    game.spawningRightPosition = world.spawnRight;

    BuildScreens(ui, sound, game, fighters, assets);
}

void Register() {
    Engine::Stages::Register(0, kLoadingStage, BuildLoadingStage);
    Engine::Stages::Register(1, kGameStage, BuildGameStage);
}

}  // namespace GameStages
