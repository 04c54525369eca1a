/*
 * Builds in code the rows, value editors and panel that the settings leave empty, and stores
 * references to their parts in the components that use them. Build() is the entry: it fills the
 * empty slots of TemplateRefs and, when the type map has no entries, registers the editors by type
 * name. Nearly everything is placed with Area(), which turns anchors and pixel insets into a
 * rectangle. Rows, lists and the main view are vertical layouts driven by preferred heights, while
 * two small behaviours scale the panel to a reference width and fit scroll contents to their rows.
 */
#include "devtools/editor/InGameEditorTemplates.h"

#include <array>

#include "devtools/editor/CanvasHelper.h"
#include "devtools/editor/FPSCounter.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/InGameEditorUI.h"
#include "devtools/editor/NumericsSerialization.h"
#include "devtools/editor/TypeSerialization.h"
#include "devtools/editor/UtilityFunctions.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuild.h"
#include "platform/reflection/Type.h"

namespace Pelnor::InGame::Editor {

// Lays the frame out at a fixed reference width and scales it to the parent. With a reference of
// 1080 and a parent of 540 x 960, the scale is 0.5 and the frame 1080 x 1920 units, drawn at
// exactly 540 x 960.
void ReferenceScaler::Fit() {
    auto* rect = sceneObject()->rectTransform();
    if (!rect) return;
    const Engine::Vector2 parent = rect->ParentSize();
    // A parent without a size would give a scale of 0 and a division by zero in the height below.
    if (parent.x <= 0 || parent.y <= 0 || referenceWidth <= 0) return;
    const float scale = parent.x / referenceWidth;
    // With both anchors on one point the size delta is the absolute size, and with the pivot in
    // that same corner the scaling does not shift the frame.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({referenceWidth, parent.y / scale});
    rect->SetLocalScale({scale, scale, 1});
}

void FitHeightToContent::Fit() {
    auto* rect = sceneObject()->rectTransform();
    if (!rect) return;
    // The preferred height comes from the layout group on the same object, so it follows rows that
    // are added, removed or folded.
    const float height = Engine::UI::LayoutUtility::GetPreferredHeight(rect);
    // Axis 1 is the vertical one. Writing only on a difference leaves settled content alone.
    if (height != rect->rect().height) rect->SetSizeWithCurrentAnchors(1, height);
}

namespace InGameEditorTemplates {

namespace {
using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::TextAnchor;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPanel{0.10f, 0.10f, 0.12f, 1};  // opaque: the game must not show through the texts
constexpr Color kBar{0.18f, 0.18f, 0.22f, 1};
constexpr Color kField{0.85f, 0.85f, 0.88f, 1};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1};
constexpr Color kAccent{0.95f, 0.62f, 0.10f, 1};
constexpr int32_t kFont = 44;
// The smallest size a text may shrink to (a favourite's value fits itself in): 10 px on the
// 540-wide screen the reference frame is scaled to.
constexpr int32_t kMinFont = 20;

// A child at a rectangle of its parent given by anchors (0..1) and pixel insets.
SceneObject* Area(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    auto* o = SceneObject::CreateUI(name, parent->transform());
    auto* r = o->rectTransform();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    // The position set below is the midpoint of the insets, which is only right with a centred
    // pivot.
    r->SetPivot({0.5f, 0.5f});
    // Insets are measured from the anchors. Over the full parent, {12, 0} and {-12, 0} give a size
    // delta of -24, so 12 px less on each side. On a single anchor point, {20, -22} and {64, 22}
    // give a 44 x 44 box centred 42 px to the right of it.
    r->SetSizeDelta({offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y});
    r->SetAnchoredPosition({(offsetMin.x + offsetMax.x) / 2, (offsetMin.y + offsetMax.y) / 2});
    return o;
}
SceneObject* Fill(const std::string& name, SceneObject* parent) {
    return Area(name, parent, {0, 0}, {1, 1});
}

// Images ignore the pointer unless asked, so that decorations such as arrows and marks do not take
// taps meant for the control under them.
Engine::UI::Image& AddImage(SceneObject* o, Color color, bool raycast = false) {
    return Engine::UI::Build::AddImage(o, color, {}, raycast);
}

Engine::UI::Text& AddText(SceneObject* o, const std::string& value, Color color, TextAnchor alignment,
                          int32_t size = kFont) {
    return Engine::UI::Build::AddText(o, value, size, color, alignment);
}

Engine::UI::Button& AddButton(SceneObject* o, Color color) {
    // The image has to be hit by the pointer for the button to get clicks; it is also the graphic
    // the button tints.
    auto& image = AddImage(o, color, true);
    auto& button = o->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

// A button with a centred caption.
Engine::UI::Button& CaptionButton(const std::string& name, SceneObject* parent, Vector2 anchorMin,
                                  Vector2 anchorMax, const std::string& caption, Color color,
                                  Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    auto* o = Area(name, parent, anchorMin, anchorMax, offsetMin, offsetMax);
    auto& button = AddButton(o, color);
    AddText(Fill("Text", o), caption, kWhite, TextAnchor::MiddleCenter);
    return button;
}

std::shared_ptr<Engine::Sprite> SolidSprite(Color color) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    // One entry for each of the 4 x 4 texels; the two sizes and the sprite rectangle have to
    // change together.
    std::vector<Color> pixels(16, color);
    texture->SetPixels(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
}

Engine::UI::InputField& AddInputField(SceneObject* o) {
    auto& background = AddImage(o, kField, true);
    auto& field = o->AddComponent<Engine::UI::InputField>();
    field.SetTargetGraphic(&background);
    auto* label = Area("Text", o, {0, 0}, {1, 1}, {12, 0}, {-12, 0});
    auto& text = AddText(label, "", kDark, TextAnchor::MiddleLeft);
    // Long values may shrink down to this size to fit the narrow field.
    text.SetResizeTextMinSize(kMinFont);
    field.SetTextComponent(&text);
    return field;
}

// --- rows ---

enum class RowKind { Group, Instance, Member, Method };

// A row is a column of two parts: a line of fixed height and below it a holder for child rows.
// Folding deactivates the holder, so the row shrinks back to its line. Headers get an arrow and a
// tappable background; members and methods get a star and a holder on the right for the value
// editor or the call button.
InGameEditorCell* RowTemplate(const std::string& name, RowKind kind) {
    auto* root = SceneObject::CreatePrefab(name);
    auto* rect = root->UseRectTransform();
    rect->SetSizeDelta({0, kRowHeight});
    // Spans the parent's width and hangs from its top edge, so a row that unfolds grows downwards.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    auto& column = root->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Heights come from the children's preferred heights, and spare room is not spread among them;
    // otherwise a line would stretch.
    column.SetChildControlHeight(true);
    column.SetChildForceExpandHeight(false);
    auto& cell = root->AddComponent<InGameEditorCell>();
    InGameEditorCellRefs& refs = cell.refs;

    auto* content = SceneObject::CreateUI("CellContent", root->transform());
    content->AddComponent<Engine::UI::LayoutElement>().SetPreferredHeight(kRowHeight);
    refs.cellContent = content->rectTransform();
    auto& bg = content->AddComponent<Engine::UI::RawImage>();
    // The background is the fold button's hit area on headers. Member rows have no such button, so
    // their background lets the pointer through.
    bg.SetRaycastTarget(kind == RowKind::Group || kind == RowKind::Instance);
    refs.bgRawImage = &bg;
    if (kind == RowKind::Group || kind == RowKind::Instance) {
        auto& fold = content->AddComponent<Engine::UI::Button>();
        fold.SetTargetGraphic(&bg);
        refs.button = &fold;
    }
    auto* indented = Fill("Indented", content);
    // SetupIndent() moves this object only; the background belongs to its parent and stays in
    // place.
    refs.indentedContent = indented->rectTransform();

    const bool header = kind == RowKind::Group || kind == RowKind::Instance;
    if (header) {
        auto* arrow = Area("Arrow", indented, {0, 0.5f}, {0, 0.5f}, {20, -22}, {64, 22});
        AddImage(arrow, kAccent);
        refs.arrowImage = arrow->rectTransform();
    }
    // A header's label starts at 84 px, 20 px after the arrow's right edge at 64, and runs the
    // full width. A member's label ends at 42 percent, where the value holder begins.
    auto* label =
        Area("Label", indented, {0, 0}, {header ? 1.0f : 0.42f, 1}, {header ? 84.0f : 60.0f, 0}, {-8, 0});
    refs.text = &AddText(label, name, kWhite, TextAnchor::MiddleLeft);
    if (!header) {
        // A 90 x 90 box ending 30 px from the right edge. Its left side is at -120, so the
        // holder's right inset of -140 leaves a gap of 20 px.
        auto* star = Area("Star", indented, {1, 0.5f}, {1, 0.5f}, {-120, -45}, {-30, 45});
        auto& starButton = AddButton(star, kWhite);
        refs.favButton = &starButton;
        // AddButton() has just put the image on this object; the cell swaps its sprite to show the
        // star's state.
        refs.favButtonImg = star->GetComponent<Engine::UI::Image>();
        refs.favSelectedImg = SolidSprite(kAccent);
        refs.favNotSelectedImg = SolidSprite({0.45f, 0.45f, 0.5f, 1});
        auto* holder = Area("Holder", indented, {0.42f, 0}, {1, 1}, {0, 18}, {-140, -18});
        refs.serializationHolder = holder->rectTransform();
        if (kind == RowKind::Method) {
            // The call button fills the space that a value editor takes on field and property
            // rows.
            auto& invoke = CaptionButton("Invoke", holder, {0, 0}, {1, 1}, "CALL", {0.20f, 0.45f, 0.80f, 1});
            refs.methodInvokeButton = &invoke;
        }
    }
    // Created after the content because the column stacks children in sibling order; child rows
    // have to come below the line.
    auto* sub = SceneObject::CreateUI("SubContent", root->transform());
    auto& subColumn = sub->AddComponent<Engine::UI::VerticalLayoutGroup>();
    subColumn.SetChildControlHeight(true);
    subColumn.SetChildForceExpandHeight(false);
    refs.cellSubContentHolder = sub->rectTransform();
    return &cell;
}

// --- value editors ---

template <class Editor>
Editor& EditorRoot(const std::string& name) {
    auto* root = SceneObject::CreatePrefab(name);
    // Stretched so that a clone takes the size of the holder it is put in.
    root->UseRectTransform()->StretchToParent();
    return root->AddComponent<Editor>();
}

TypeSerialization* BoolTemplate() {
    auto& editor = EditorRoot<BoolSerialization>("BoolSerialization");
    // A 90 x 90 box at the left edge, centred vertically; the mark inside is inset by 16 px on
    // each side, leaving 58 x 58.
    auto* box = Area("Toggle", editor.sceneObject(), {0, 0.5f}, {0, 0.5f}, {0, -45}, {90, 45});
    auto& background = AddImage(box, kField, true);
    auto& toggle = box->AddComponent<Engine::UI::Toggle>();
    toggle.SetTargetGraphic(&background);
    auto* mark = Area("Checkmark", box, {0, 0}, {1, 1}, {16, 16}, {-16, -16});
    // The toggle shows and hides this graphic with its state, while the background stays visible.
    toggle.SetGraphic(&AddImage(mark, kAccent));
    editor.toggle = &toggle;
    return &editor;
}

TypeSerialization* EnumTemplate() {
    auto& editor = EditorRoot<EnumSerialization>("EnumSerialization");
    auto* box = Fill("Dropdown", editor.sceneObject());
    auto& background = AddImage(box, kField, true);
    auto& dropdown = box->AddComponent<Engine::UI::Dropdown>();
    dropdown.SetTargetGraphic(&background);
    auto* caption = Area("Label", box, {0, 0}, {1, 1}, {12, 0}, {-12, 0});
    // The caption shows the chosen entry. No options are set here, since this single template is
    // not tied to one enum type.
    dropdown.SetCaptionText(&AddText(caption, "", kDark, TextAnchor::MiddleLeft));
    editor.dropdown = &dropdown;
    return &editor;
}

// Works for editor classes with an inputField member; the string editor and the one for unknown
// types use it.
template <class Editor>
TypeSerialization* TextTemplate(const std::string& name) {
    auto& editor = EditorRoot<Editor>(name);
    editor.inputField = &AddInputField(Fill("InputField", editor.sceneObject()));
    return &editor;
}

template <class Editor, size_t N>
TypeSerialization* VectorTemplate(const std::string& name,
                                  std::array<Engine::Ref<Engine::UI::InputField>*, N> fields) {
    (void)fields;
    auto& editor = EditorRoot<Editor>(name);
    const char* axes[] = {"X", "Y", "Z"};
    // Pointers to the editor's fields in axis order, so that one loop can fill them. The third
    // stays null for two axes, and the loop stops at N before reaching it.
    std::array<Engine::Ref<Engine::UI::InputField>*, 3> slots{};
    // Has to be a compile-time branch: the discarded side is not instantiated, so the two-axis
    // editor needs no Z field.
    if constexpr (std::is_same_v<Editor, Vector2Serialization>)
        slots = {&editor.inputFieldX, &editor.inputFieldY, nullptr};
    else
        slots = {&editor.inputFieldX, &editor.inputFieldY, &editor.inputFieldZ};
    for (size_t i = 0; i < N; ++i) {
        // Equal shares of the width: with three axes the second field runs from 1/3 to 2/3. The 4
        // px inset on both sides leaves 8 px between neighbours.
        const float from = static_cast<float>(i) / N, to = static_cast<float>(i + 1) / N;
        auto* box = Area(std::string("InputField") + axes[i], editor.sceneObject(), {from, 0}, {to, 1},
                         {4, 0}, {-4, 0});
        *slots[i] = &AddInputField(box);
    }
    return &editor;
}

// Places three controls side by side: the input field up to 40 percent, the slider from 42 to 78,
// and the minus and plus buttons from 80 on. The parts are recorded in the vars object, which the
// editor must already have created.
template <class Editor>
TypeSerialization* NumericTemplate(const std::string& name) {
    auto& editor = EditorRoot<Editor>(name);
    SceneObject* root = editor.sceneObject();
    auto& bridge = root->AddComponent<NumericsSerializationBridge>();
    NumericsSerializationVars& v = *editor.vars;
    v.inputField = &AddInputField(Area("InputField", root, {0, 0}, {0.4f, 1}));

    auto* sliderArea = Area("SliderContent", root, {0.42f, 0}, {0.78f, 1});
    v.sliderContent.emplace_back(sliderArea);
    auto* track = Area("Slider", sliderArea, {0, 0.5f}, {1, 0.5f}, {10, -12}, {-10, 12});
    auto& trackImage = AddImage(track, {0.35f, 0.35f, 0.4f, 1}, true);
    auto& slider = track->AddComponent<Engine::UI::Slider>();
    // The slider moves the fill and the handle by their anchors within these areas, so each needs
    // a parent spanning the track.
    auto* fillArea = Fill("Fill Area", track);
    auto* fill = Fill("Fill", fillArea);
    AddImage(fill, kAccent);
    auto* handleArea = Fill("Handle Slide Area", track);
    // 40 px wide and 20 px beyond the 24 px track above and below, so 64 px tall and easier to
    // grab.
    auto* handle = Area("Handle", handleArea, {0, 0}, {0, 1}, {-20, -20}, {20, 20});
    AddImage(handle, kWhite);
    slider.SetTargetGraphic(&trackImage);
    slider.SetFillRect(fill->rectTransform());
    slider.SetHandleRect(handle->rectTransform());
    v.slider = &slider;

    auto* shifter = Area("ShifterContent", root, {0.8f, 0}, {1, 1});
    v.shifterContent.emplace_back(shifter);
    v.shifterMinusButton = &CaptionButton("Minus", shifter, {0, 0}, {0.5f, 1}, "-", kBar, {2, 0}, {-2, 0});
    v.shifterPlusButton = &CaptionButton("Plus", shifter, {0.5f, 0}, {1, 1}, "+", kBar, {2, 0}, {-2, 0});
    // A fresh editor shows only the input field; the slider and the buttons stay hidden until they
    // are activated.
    sliderArea->SetActive(false);
    shifter->SetActive(false);

    bridge.numericsSerialization = &editor;
    // Editor and bridge point to the same vars object, so the references filled in above are seen
    // by both.
    bridge.vars = editor.vars;
    return &editor;
}

template <class T, class Editor>
void AddNumeric(InGameEditor::TemplateRefs& refs, const std::string& name) {
    // The key is the reflected full name of T, so T has to be the value type that Editor handles;
    // the compiler does not check the pairing.
    refs.typeSerializationsTemplates.Set(Platform::Reflection::TypeOf<T>().FullName(),
                                         NumericTemplate<Editor>(name));
}

// --- panel ---

InGameEditorUI* PanelTemplate() {
    // The tree is canvas, scaler, safe area, and in it the background, main view, open button,
    // counter and utility object. Later siblings draw over earlier ones, so the open button and
    // the counter are created after the background.
    auto* root = SceneObject::CreatePrefab("InGameEditorCanvas");
    root->UseRectTransform()->StretchToParent();
    // A high order puts the panel in front of canvases with a lower one.
    root->AddComponent<Engine::UI::Canvas>().SetSortingOrder(30000);
    auto& panel = root->AddComponent<InGameEditorUI>();

    // The scaling sits on a child because ReferenceScaler measures the parent and overwrites its
    // own rectangle; the canvas root stays stretched and unscaled as that measure.
    auto* scaler = SceneObject::CreateUI("Scaler", root->transform());
    scaler->AddComponent<ReferenceScaler>();
    scaler->AddComponent<Utility::CanvasHelper>();
    auto* safe = Fill("SafeArea", scaler);

    auto* background = Fill("Background", safe);
    // Dims the game and, while active, catches taps that miss the main view.
    AddImage(background, {0, 0, 0, 0.6f}, true);
    panel.background = background;

    // Below a strip at the top that keeps the frame-rate counter in view.
    auto* main = Area("MainView", safe, {0, 0}, {1, 1}, {30, 30}, {-30, -110});
    AddImage(main, kPanel, true);
    // Stacks the parts in creation order, so the order of the blocks below is the order on screen.
    // Inactive parts take no room, which lets both tabs share this one column.
    auto& column = main->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column.SetChildControlHeight(true);
    column.SetChildForceExpandHeight(false);
    column.SetSpacing(10);
    panel.mainView = main;

    auto* header = SceneObject::CreateUI("Header", main->transform());
    header->AddComponent<Engine::UI::LayoutElement>().SetPreferredHeight(130);
    AddImage(header, kBar);
    // The three header buttons take 40, 40 and 20 percent of the width. Insets are 10 px at the
    // outer edges and 5 px at the inner ones, so the gaps between buttons are 10 px as well.
    panel.parametersButton = &CaptionButton("ParametersButton", header, {0, 0}, {0.4f, 1}, "PARAMETERS", kBar,
                                            {10, 10}, {-5, -10});
    // Both anchors lie on the button's bottom edge and the insets span 0 to 10, which gives a bar
    // 10 px high along it. The logs button gets the same.
    auto* paramsMark =
        Area("ParametersImage", panel.parametersButton->sceneObject(), {0, 0}, {1, 0}, {0, 0}, {0, 10});
    AddImage(paramsMark, kAccent);
    panel.parametersImage = paramsMark;
    panel.logsButton =
        &CaptionButton("LogsButton", header, {0.4f, 0}, {0.8f, 1}, "LOGS", kBar, {5, 10}, {-5, -10});
    auto* logsMark = Area("LogsImage", panel.logsButton->sceneObject(), {0, 0}, {1, 0}, {0, 0}, {0, 10});
    AddImage(logsMark, kAccent);
    panel.logsImage = logsMark;
    panel.closeButton = &CaptionButton("CloseButton", header, {0.8f, 0}, {1, 1}, "CLOSE",
                                       {0.6f, 0.15f, 0.15f, 1}, {5, 10}, {-10, -10});

    // Favourites strip: a title bar with the fold button, then the scroll view whose height is the strip's.
    auto* favorites = SceneObject::CreateUI("FavoriteView", main->transform());
    auto& favColumn = favorites->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Unlike the other columns, this one leaves heights to the children: the title keeps its 90
    // px, and the scroll view whatever size is set on it.
    favColumn.SetChildControlHeight(false);
    favColumn.SetChildForceExpandHeight(false);
    panel.favoriteView = favorites;
    auto* favTitle = SceneObject::CreateUI("FavoriteHeader", favorites->transform());
    favTitle->rectTransform()->SetSizeDelta({0, 90});
    panel.favoriteToggleButton = &AddButton(favTitle, kBar);
    AddText(Area("Title", favTitle, {0, 0}, {1, 1}, {90, 0}, {0, 0}), "FAVORITES", kAccent,
            TextAnchor::MiddleLeft);
    auto* icon = Area("ToggleIcon", favTitle, {0, 0.5f}, {0, 0.5f}, {25, -20}, {65, 20});
    AddImage(icon, kAccent);
    // The icon is kept as a transform, apart from the button, so that it can be turned without
    // affecting the title bar.
    panel.favoriteToggleImgTransform = icon->transform();
    auto* favScroll = SceneObject::CreateUI("ScrollView", favorites->transform());
    // Starts with no height, so the strip shows only its title until the scroll view is given a
    // size.
    favScroll->rectTransform()->SetSizeDelta({0, 0});
    auto& favScrollRect = favScroll->AddComponent<Engine::UI::ScrollRect>();
    favScrollRect.SetHorizontal(false);
    panel.scrollViewRectTransform = favScroll->rectTransform();
    auto* favContent = Area("Content", favScroll, {0, 1}, {1, 1});
    // A top pivot keeps the first row in place when FitHeightToContent changes the height.
    favContent->rectTransform()->SetPivot({0.5f, 1});
    auto& favRows = favContent->AddComponent<Engine::UI::VerticalLayoutGroup>();
    favRows.SetChildControlHeight(true);
    favRows.SetChildForceExpandHeight(false);
    // The scroll range depends on the content's height, and a layout group alone does not resize
    // its own rectangle.
    favContent->AddComponent<FitHeightToContent>();
    favScrollRect.SetContent(favContent->rectTransform());
    panel.favCellsHolder = favContent->transform();
    // Hidden from the start, so an empty strip takes no room in the main column.
    favorites->SetActive(false);

    // The parameters tab.
    auto* editorView = SceneObject::CreateUI("Editor", main->transform());
    auto& editorLayout = editorView->AddComponent<Engine::UI::LayoutElement>();
    // Takes the height left over by the fixed parts; the 200 px is what it asks for before that
    // rest is handed out.
    editorLayout.SetFlexibleHeight(1);
    editorLayout.SetPreferredHeight(200);
    auto& scroll = editorView->AddComponent<Engine::UI::ScrollRect>();
    scroll.SetHorizontal(false);
    // Stops the rows at the ends of the list instead of letting them overshoot.
    scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    AddImage(editorView, {0, 0, 0, 0.01f}, true);  // takes the drags that scroll the rows
    auto* content = Area("Content", editorView, {0, 1}, {1, 1});
    content->rectTransform()->SetPivot({0.5f, 1});
    auto& rows = content->AddComponent<Engine::UI::VerticalLayoutGroup>();
    rows.SetChildControlHeight(true);
    rows.SetChildForceExpandHeight(false);
    content->AddComponent<FitHeightToContent>();
    scroll.SetContent(content->rectTransform());
    panel.editor = editorView;
    // Top-level rows belong under the content, not under the scroll view itself, or they would be
    // neither stacked nor scrolled.
    panel.cellsHolder = content->transform();

    auto* editorFooter = SceneObject::CreateUI("EditorFooter", main->transform());
    editorFooter->AddComponent<Engine::UI::LayoutElement>().SetPreferredHeight(120);
    panel.foldGroupsButton = &CaptionButton("FoldGroupsButton", editorFooter, {0, 0}, {0.5f, 1}, "GROUPS",
                                            kBar, {10, 10}, {-5, -10});
    panel.foldInstancesButton = &CaptionButton("FoldInstancesButton", editorFooter, {0.5f, 0}, {1, 1},
                                               "INSTANCES", kBar, {5, 10}, {-10, -10});
    panel.editorFooter = editorFooter;

    // The log console tab: the start-up puts the console in LogContainer.
    auto* consoleElements = SceneObject::CreateUI("ConsoleElements", main->transform());
    consoleElements->AddComponent<Engine::UI::LayoutElement>().SetPreferredHeight(90);
    AddText(consoleElements, "LOG CONSOLE", kWhite, TextAnchor::MiddleCenter);
    panel.consoleElements = consoleElements;
    auto* logContainer = SceneObject::CreateUI("LogContainer", main->transform());
    auto& logLayout = logContainer->AddComponent<Engine::UI::LayoutElement>();
    // Same values as on the parameters tab, so either one fills the column in the same way when it
    // is the active one.
    logLayout.SetFlexibleHeight(1);
    logLayout.SetPreferredHeight(200);
    panel.logContainer = logContainer;
    // The console's controls are in its own bar: its footer takes no room.
    auto* consoleFooter = SceneObject::CreateUI("ConsoleFooter", main->transform());
    consoleFooter->AddComponent<Engine::UI::LayoutElement>().SetPreferredHeight(0);
    panel.consoleFooter = consoleFooter;

    // Open button: placed by SetupButton; its two looks are the square and the wide one.
    auto* open = SceneObject::CreateUI("OpenButton", safe->transform());
    // No size or position is given here; until the button is placed it has only the defaults of a
    // new UI object.
    panel.openButton = &AddButton(open, {0.10f, 0.10f, 0.12f, 0.8f});
    panel.openButtonRefs.openButtonRectTransform = open->rectTransform();
    panel.openButtonRefs.openButtonCanvasGroup = &open->AddComponent<Engine::UI::CanvasGroup>();
    // Both captions fill the button and start active, so one has to be switched off when a look is
    // chosen.
    auto* square = Fill("Square", open);
    AddText(square, "ED", kAccent, TextAnchor::MiddleCenter, 60);
    auto* wide = Fill("Rect", open);
    AddText(wide, "EDITOR", kAccent, TextAnchor::MiddleCenter, 60);
    panel.openButtonRefs.squareSprite = square;
    panel.openButtonRefs.rectSprite = wide;

    // A 200 x 100 box in the top left corner. It reaches 105 px down, which keeps it inside the
    // 110 px strip left free above the main view.
    auto* counter = Area("FPSCounter", safe, {0, 1}, {0, 1}, {30, -105}, {230, -5});
    auto& fps = counter->AddComponent<Utility::FPSCounter>();
    fps._text = &AddText(counter, "0", {0, 1, 0, 1}, TextAnchor::MiddleLeft, 64);
    panel.fpsCounterRef.fpsCounter = counter;

    auto* utility = SceneObject::CreateUI("Utility", safe->transform());
    auto& switches = utility->AddComponent<Utility::UtilityFunctions>();
    // This slot takes the open button, not the log console tab.
    switches.console = open;
    switches.fpsCounter = counter;

    // The panel starts closed: only the open button and the counter are active. Both are switched
    // off last, after the tree below them is complete.
    main->SetActive(false);
    background->SetActive(false);
    return &panel;
}

}  // namespace

// Fills only what is empty, so templates named in the asset are kept and a second call changes
// nothing.
void Build(InGameEditor::TemplateRefs& refs) {
    if (!refs.genericCellTemplate) refs.genericCellTemplate = RowTemplate("GenericCell", RowKind::Member);
    // Has to follow the generic cell, whose template it shares when none is set.
    if (!refs.cellTemplate) refs.cellTemplate = refs.genericCellTemplate;
    if (!refs.groupCellTemplate) refs.groupCellTemplate = RowTemplate("GroupCell", RowKind::Group);
    if (!refs.instanceCellTemplate)
        refs.instanceCellTemplate = RowTemplate("InstanceCell", RowKind::Instance);
    if (!refs.methodCellTemplate) refs.methodCellTemplate = RowTemplate("MethodCell", RowKind::Method);
    if (!refs.unknownTypeSerialization)
        refs.unknownTypeSerialization = TextTemplate<UnknownSerialization>("UnknownSerialization");
    // Kept outside the type map because the map is keyed by exact type name, and each enum type
    // has its own.
    if (!refs.enumSerialization) refs.enumSerialization = EnumTemplate();
    // All or nothing: a map with even one entry is taken as it is, and the standard editors are
    // not added to it.
    if (refs.typeSerializationsTemplates.size() == 0) {
        auto& map = refs.typeSerializationsTemplates;
        map.Set(Platform::Reflection::TypeOf<bool>().FullName(), BoolTemplate());
        map.Set(Platform::Reflection::TypeOf<std::string>().FullName(),
                TextTemplate<StringSerialization>("StringSerialization"));
        map.Set(Platform::Reflection::TypeOf<Engine::Vector2>().FullName(),
                VectorTemplate<Vector2Serialization, 2>("Vector2Serialization", {}));
        map.Set(Platform::Reflection::TypeOf<Engine::Vector3>().FullName(),
                VectorTemplate<Vector3Serialization, 3>("Vector3Serialization", {}));
        // Each width and signedness has its own entry, because a lookup by full name does not fall
        // back from one number type to another.
        AddNumeric<uint8_t, ByteSerialization>(refs, "ByteSerialization");
        AddNumeric<int8_t, SbyteSerialization>(refs, "SbyteSerialization");
        AddNumeric<int16_t, ShortSerialization>(refs, "ShortSerialization");
        AddNumeric<uint16_t, UshortSerialization>(refs, "UshortSerialization");
        AddNumeric<int32_t, IntSerialization>(refs, "IntSerialization");
        AddNumeric<uint32_t, UintSerialization>(refs, "UintSerialization");
        AddNumeric<int64_t, LongSerialization>(refs, "LongSerialization");
        AddNumeric<uint64_t, UlongSerialization>(refs, "UlongSerialization");
        AddNumeric<float, FloatSerialization>(refs, "FloatSerialization");
        AddNumeric<double, DoubleSerialization>(refs, "DoubleSerialization");
        AddNumeric<Platform::Decimal, DecimalSerialization>(refs, "DecimalSerialization");
    }
    if (!refs.editorUITemplate) refs.editorUITemplate = PanelTemplate();
}

}  // namespace InGameEditorTemplates

}  // namespace Pelnor::InGame::Editor
