/*
 * Builds the screens' object trees in code and hands the parts to the screen controller. Build
 * makes one canvas for the screens, calls a helper for each larger one, derives the call-outs and
 * banners from two shared shapes, and gives the circle wipe a canvas of its own. The results are
 * stored in the fields of ui, and clicks are bound by pointer to ui, the game, the sound
 * controller or the pick view. The screens start inactive and the wipe at scale zero, so showing
 * them is left to other code.
 */
#include "game/screens/GameScreens.h"

#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIBuild.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/duel/SamuraiControllerOneTap.h"
#include "game/feedback/SoundController.h"
#include "game/screens/GamePalette.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "game/screens/SoundToggleView.h"
#include "game/screens/TransitionView.h"
#include "game/screens/UIController.h"
#include "game/screens/WinnerView.h"
#include "game/selection/CharacterSelector.h"
#include "game/selection/CharacterSelectorView.h"
#include "game/selection/GoToWebsite.h"
#include "game/selection/SpecialCharacter.h"

namespace GameScreens {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::TextAnchor;
using namespace Engine::UI::Build;
using namespace GamePalette;

constexpr const char* kTapHint = "TAP TO GO ON";
constexpr float kCalloutY = 150;  // across the sun, above the fighters' heads

// A box tall enough for one line of `size`, with a little room for the font's own ascent.
float LineBox(int32_t size) {
    // Rounding up keeps the box from being smaller than the line: a line height of 26.4 gives 27 +
    // 6 = 33.
    return std::ceil(Engine::UI::TextMetrics::LineHeight(size, 1)) + 6;
}

Engine::UI::Button& MakeButton(const std::string& name, SceneObject* parent, const std::string& caption,
                               Vector2 offset, Vector2 size, Color color,
                               const Platform::Delegate<void()>& onClick) {
    // The caption's size follows the button's height: PLAY, 110 high, gets 44, and the sound
    // button, 70 high, gets 30.
    return TextButton(name, parent, caption, offset, size, color, onClick, size.y > 80 ? 44 : 30, kWhite);
}

SceneObject* TitleScreen(const std::string& name, SceneObject* canvas, GameAssets& assets) {
    auto* view = Stretched(name, canvas);
    // The image sits on the view itself, not on a child, because Build fetches it from there as
    // the intro button's target graphic.
    AddImage(view, kWhite, assets.Sprite("Sprites/UI/menu_background.png", {0.5f, 0.5f}), true);
    Label("Title", view, "FRUNKEL DUEL", 64, kPaper, {0, 250}, {520, 90});
    return view;
}

// A round's call-out: a band across the screen with the text on it, and under it, when the
// next tap goes on, the hint saying so.
SceneObject* Callout(const std::string& name, SceneObject* canvas, const std::string& value, int32_t size,
                     Color textColor, Color plate, bool hint) {
    const float line = LineBox(size);
    // Without a hint this is zero, which makes the band shorter and centres the text in it.
    const float hintLine = hint ? LineBox(22) : 0;
    const float height = line + hintLine + 24;
    auto* band = Box(name, canvas, {0, kCalloutY}, {540, height});
    AddImage(band, plate);
    Label("Text", band, value, size, textColor, {0, hintLine / 2}, {500, line});
    if (hint)
        Label("Hint", band, kTapHint, 22, kPaper, {0, -height / 2 + 12 + hintLine / 2}, {500, hintLine});
    band->SetActive(false);
    return band;
}

ScoreSquare* SquareTemplate(GameAssets& assets) {
    auto* root = SceneObject::CreatePrefab("ScoreSquare");
    root->UseRectTransform()->SetSizeDelta({36, 36});
    auto& square = root->AddComponent<ScoreSquare>();
    square.background = &AddImage(root, kWhite, assets.Sprite("Sprites/UI/frame.png", {0.5f, 0.5f}));
    auto* fill = Stretched("Fill", root);
    square.fillingIcon = &AddImage(fill, kWhite, assets.Sprite("Sprites/UI/square.png", {0.5f, 0.5f}));
    // Scale zero is what ScoreSquare takes for an empty square, so copies of the template start
    // without a point.
    fill->transform()->SetLocalScale({0, 0, 0});
    // Replaces the component's own default colours, so a change in the palette reaches the squares
    // as well.
    square.leftColor = kPlayer1;
    square.rightColor = kPlayer2;
    return &square;
}

// Builds what the fighter buttons and the website button share. The two frame boxes are still
// without images here; BuildPickScreen adds those once the grid is complete, and the caller also
// sets what the button selects.
CharacterSelector& FighterButton(const std::string& name, SceneObject* grid, Vector2 offset,
                                 CharacterSelectorView& view, bool special) {
    auto* o = Box(name, grid, offset, {150, 150});
    auto& image = AddImage(o, Color{0.22f, 0.2f, 0.26f, 1}, {}, true);
    auto& button = o->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    // Both branches give a reference to the base class, so the rest of the set-up is the same for
    // the hidden fighter.
    CharacterSelector& selector =
        special ? o->AddComponent<SpecialCharacter>() : o->AddComponent<CharacterSelector>();
    selector.characterSelectorView = &view;
    selector.character_avatar = &AddImage(Box("Avatar", o, {0, 0}, {112, 112}), kWhite);
    auto* p1 = Box("FrameP1", o, {0, 0}, {150, 150});
    // Smaller than player 1's frame by 8 on each side, so both frames can be seen when both
    // players are on the same fighter.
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
    // The label starts in player 1's colour, and the view is given the other player's.
    view._color = kPlayer2;

    // The two tuples must have the same type to form one list, hence the f on the positions. The
    // sign of x then decides which preview field is set: negative is player 1, on the left.
    for (auto [name, x, color] :
         {std::tuple{"Player1Preview", -135.0f, kPlayer1}, std::tuple{"Player2Preview", 135.0f, kPlayer2}}) {
        auto* preview = Box(name, root, {x, 235}, {220, 250});
        AddImage(Box("Portrait", preview, {0, 25}, {170, 170}), kWhite,
                 assets.Sprite("Sprites/UI/mystery_locked.png", {0.5f, 0.5f}));
        // name is a plain character pointer here, so one side is made a std::string to compare the
        // text and not the addresses.
        Label("Name", preview, name == std::string("Player1Preview") ? "P1" : "P2", 30, color, {0, -95},
              {220, 40});
        (x < 0 ? view.player1Preview : view.player2Preview) = preview;
    }
    // Has the same centre as player 2's preview and is 10 larger in each direction, so it covers
    // the preview with 5 to spare on every side.
    auto* mask = Box("Player2Mask", root, {135, 235}, {230, 260});
    AddImage(mask, Color{0.05f, 0.04f, 0.06f, 0.8f});
    view.player2Mask = mask;

    auto* grid = Box("Fighters", root, {0, -90}, {540, 360});
    auto& website = grid->AddComponent<GoToWebsite>();
    website.settings = Engine::Resources::Load<WebsiteSettings>("Game/WebsiteSettings");
    // Three columns 170 apart and two rows 180 apart, which leaves gaps of 20 and 30 between
    // buttons of 150.
    const Vector2 slots[] = {{-170, 90}, {0, 90}, {170, 90}, {-170, -90}, {0, -90}, {170, -90}};
    // Stops before the last fighter, who is the hidden one. With five fighters, 0 to 3 take the
    // first four slots, the last goes to slot 4 and the website to slot 5. The list must not be
    // empty, since back() is read below, and more than five would run into the reserved slots.
    for (size_t i = 0; i + 1 < fighters.size(); ++i) {
        CharacterSelector& selector = FighterButton(fighters[i]->Name(), grid, slots[i], view, false);
        selector.samuraiToPlay = fighters[i];
        view.characters.emplace_back(&selector);
    }
    // The hidden fighter keeps its slot while it is hidden.
    auto& special = static_cast<SpecialCharacter&>(FighterButton("Mistery", grid, slots[4], view, true));
    // The downcast above is valid only because FighterButton was called with special set, which
    // adds a SpecialCharacter.
    special.samuraiToPlay = fighters.back();
    special.buttonImage = special.character_avatar;
    special.unlockedIcon = assets.Sprite("Sprites/UI/mystery_unlocked.png", {0.5f, 0.5f});
    special.sceneObject()->SetActive(false);
    // The hidden fighter reaches the view through this field and is not in characters, which holds
    // the other fighters in button order and then the website.
    view.mistery = special.sceneObject();

    CharacterSelector& web = FighterButton("Website", grid, slots[5], view, false);
    web.character_avatar->SetSprite(assets.Sprite("Sprites/UI/website.png", {0.5f, 0.5f}));
    // This button gets a website where the others get a samuraiToPlay.
    web.goToWebsite = &website;
    view.characters.emplace_back(&web);

    // The selection frames, drawn above the avatars.
    for (auto* selector : grid->GetComponentsInChildren<CharacterSelector>(true)) {
        // The hidden fighter's button is already inactive, so the search has to take in inactive
        // objects, or its frames would be left without images.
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

WinnerView* Banner(const std::string& name, SceneObject* canvas, Color color, TextAnchor alignment) {
    const float line = LineBox(48), hintLine = LineBox(22);
    // The same layout as in Callout, but the hint is always there.
    const float height = line + hintLine + 24;
    auto* banner = Box(name, canvas, {0, kCalloutY}, {540, height});
    // The plate is the player's colour at 30% brightness, so the text in the full colour stands
    // out: 0.35, 0.85, 0.35 becomes 0.105, 0.255, 0.105.
    AddImage(banner, Color{color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, 0.9f});
    auto& view = banner->AddComponent<WinnerView>();
    view.winnerText = &AddText(Box("Text", banner, {0, hintLine / 2}, {500, line}), "", 48, color, alignment);
    view.winnerTextDisplay = "WINS";
    Label("Hint", banner, kTapHint, 22, kPaper, {0, -height / 2 + 12 + hintLine / 2}, {500, hintLine});
    banner->SetActive(false);
    return &view;
}

void BuildHome(UIController& ui, SoundController& sound, SceneObject* canvas, GameAssets& assets) {
    auto* home = TitleScreen("Home", canvas, assets);
    MakeButton("Play", home, "PLAY", {0, -100}, {300, 110}, kVermilion,
               Platform::Delegate<void()>(&ui, &UIController::CharacterSelector));
    auto& soundButton = MakeButton("Sound", home, SoundToggleView::kOnText, {0, -240}, {300, 70}, kMuted,
                                   Platform::Delegate<void()>(&sound, &SoundController::Mute));
    auto& toggle = soundButton.sceneObject()->AddComponent<SoundToggleView>();
    // MakeButton returns only the button, so the toggle's caption and background are looked up on
    // the object it made.
    toggle.caption = soundButton.sceneObject()->GetComponentInChildren<Engine::UI::Text>();
    toggle.background = soundButton.sceneObject()->GetComponent<Engine::UI::Image>();
    toggle.onColor = Color{0.16f, 0.48f, 0.3f, 1};
    toggle.offColor = kMuted;
    home->SetActive(false);
    ui.homeView = home;
}

void BuildScoreBar(UIController& ui, SceneObject* canvas, GameAssets& assets) {
    auto* score = Box("Score", canvas, {0, 440}, {540, 60});
    auto& scoreView = score->AddComponent<ScoreView>();
    // Each side is 250 wide and centred 135 from the middle, so the left one spans -260 to -10 and
    // the right one 10 to 260. Each aligns its squares to its outer edge.
    for (auto [name, x, align] : {std::tuple{"Left", -135.0f, TextAnchor::MiddleLeft},
                                  std::tuple{"Right", 135.0f, TextAnchor::MiddleRight}}) {
        auto* side = Box(name, score, {x, 0}, {250, 50});
        auto& row = side->AddComponent<Engine::UI::HorizontalLayoutGroup>();
        row.SetSpacing(10);
        row.SetChildAlignment(align);
        // With size control and expansion off, the squares keep the template's 36 by 36. Five of
        // them with spacing 10 take 5 * 36 + 4 * 10 = 220 of the 250.
        row.SetChildControlWidth(false);
        row.SetChildControlHeight(false);
        row.SetChildForceExpandWidth(false);
        row.SetChildForceExpandHeight(false);
        (x < 0 ? scoreView.leftParent : scoreView.rightParent) = side->transform();
    }
    // One template serves both sides; ScoreSquare::Initialize picks the colour for the side.
    scoreView.squareTemplate = SquareTemplate(assets);
    score->SetActive(false);
    ui.scoreView = &scoreView;
}

// The rematch screen is opaque: the last round's fighters and labels stay behind it.
void BuildRematch(UIController& ui, GameControllerOneTap& game, SceneObject* canvas, GameAssets& assets) {
    auto* rematch = Stretched("Rematch", canvas);
    AddImage(rematch, kWhite, assets.Sprite("Sprites/UI/menu_background.png", {0.5f, 0.5f}), true);
    Label("Title", rematch, "MATCH OVER", 64, kPaper, {0, 250}, {520, 90});
    // A rematch goes straight to the game, while HOME below goes through the screen controller.
    MakeButton("Again", rematch, "REMATCH", {0, -100}, {320, 110}, kVermilion,
               Platform::Delegate<void()>(&game, &GameControllerOneTap::NewGame));
    MakeButton("Home", rematch, "HOME", {0, -240}, {320, 90}, kMuted,
               Platform::Delegate<void()>(&ui, &UIController::GoBackHome));
    rematch->SetActive(false);
    ui.rematchView = rematch;
}

}  // namespace

void Build(UIController& ui, SoundController& sound, GameControllerOneTap& game,
           const std::vector<SamuraiControllerOneTap*>& fighters, GameAssets& assets) {
    auto* canvas = RootCanvas("Screens", 10);

    auto* intro = TitleScreen("Intro", canvas, assets);
    Label("Hint", intro, "TAP TO BEGIN", 34, kPaper, {0, -300}, {500, 50});
    // The button is on the full-screen view, so the whole intro takes the tap, not just the hint.
    auto& introButton = intro->AddComponent<Engine::UI::Button>();
    introButton.SetTargetGraphic(intro->GetComponent<Engine::UI::Image>());
    introButton.onClick += Platform::Delegate<void()>(&ui, &UIController::HideIntro);
    intro->SetActive(false);
    ui.introView = intro;

    BuildHome(ui, sound, canvas, assets);
    BuildPickScreen(ui, fighters, canvas, assets);
    BuildScoreBar(ui, canvas, assets);

    // "Go" is the one cue to strike, so it turns the band light and the text red.
    ui.readyView = Callout("Ready", canvas, "READY", 84, kPaper, kPlate, false);
    ui.steadyView = Callout("Steady", canvas, "STEADY...", 84, kAmber, kPlate, false);
    ui.goView = Callout("Go", canvas, "GO!", 120, kVermilion, kPaper, false);
    ui.missView = Callout("Miss", canvas, "TOO EARLY!", 64, kAmber, kPlate, true);
    ui.drawView = Callout("Draw", canvas, "DRAW", 84, kPaper, kPlate, true);

    // The banners share kCalloutY with the call-outs, so two of them active at once would cover
    // each other.
    ui.winnerView_Left = Banner("WinnerLeft", canvas, kPlayer1, TextAnchor::MiddleLeft);
    ui.winnerView_Right = Banner("WinnerRight", canvas, kPlayer2, TextAnchor::MiddleRight);

    // Built after the score bar, call-outs and banners, which it has to hide.
    BuildRematch(ui, game, canvas, assets);

    auto* wipeCanvas = RootCanvas("Transition", 100);
    auto& wipe = wipeCanvas->AddComponent<TransitionView>();
    auto* circle = Box("Circle", wipeCanvas, {0, 0}, {1200, 1200});
    AddImage(circle, kInk, assets.Sprite("Sprites/UI/circle.png", {0.5f, 0.5f}));
    // Scale zero keeps the circle out of sight while its object stays active.
    circle->transform()->SetLocalScale({0, 0, 0});
    wipe.circleBackground = circle->rectTransform();
    ui.transitionView = &wipe;
}

}  // namespace GameScreens
