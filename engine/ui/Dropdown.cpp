/*
 * Holds the options and a chosen index, mirrors the choice into the caption, and builds the popup
 * afresh at each opening. Show creates a blocker over the root canvas and above it a panel with
 * one toggle per option; a toggle sets the value and closes, the blocker only closes. Hide removes
 * both and also runs when the dropdown is disabled or destroyed. Setters that change options,
 * choice or caption end in RefreshShownValue.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine::UI {

namespace {
// The blocker takes one less, so a pointer over the list meets the items first and the blocker
// elsewhere.
constexpr int32_t kListSortingOrder = 30000;

Canvas& AddOverlayCanvas(SceneObject* o, int32_t order) {
    auto& c = o->AddComponent<Canvas>();
    c.SetOverrideSorting(true);
    c.SetSortingOrder(order);
    return c;
}

void DestroyNowOrLater(Ref<SceneObject>& ref) {
    if (SceneObject* o = ref.get()) {
        // Inactive at once so it takes no more input; removed at the end of the frame.
        o->SetActive(false);
        Destroy(o);
    }
    // Cleared now, so IsExpanded turns false at once and Show may open a new list before the old
    // one is removed.
    ref = nullptr;
}
}  // namespace

// Leaves out list and blocker, so a copy starts closed and its Hide cannot remove the original's
// popup. The caption references are adjusted later in RemapReferences.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      items(other.items),
      chosen(other.chosen),
      caption(other.caption),
      captionPicture(other.captionPicture),
      itemSize(other.itemSize) {}

void Dropdown::SetOptions(std::vector<OptionData> value) {
    items = std::move(value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) items.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    items.insert(items.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    items.clear();
    // Also drops a "no option" state of -1, so the first option added next is the one shown.
    chosen = 0;
    RefreshShownValue();
}

void Dropdown::Set(int32_t v, bool notify) {
    if (items.empty()) return;
    v = std::clamp(v, 0, static_cast<int32_t>(items.size()) - 1);
    // Compared after clamping: with three options and 2 chosen, setting 7 becomes 2 and raises
    // nothing.
    if (v == chosen) return;
    chosen = v;
    RefreshShownValue();
    // Comes last, so listeners already see the new value and caption.
    if (notify) onValueChanged.Invoke(chosen);
}

void Dropdown::ShowNoOptionWithoutNotify() {
    // Lies outside the range Set clamps to, so any later choice, even 0, counts as a change.
    chosen = -1;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* value) {
    caption = value;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* value) {
    captionPicture = value;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = nullptr;
    // SetOptions keeps the chosen index, which may then lie past the end: 4 with three options
    // shows the last one, while value() still returns 4.
    if (!items.empty() && chosen >= 0)
        shown =
            &items[static_cast<size_t>(std::min<int32_t>(chosen, static_cast<int32_t>(items.size()) - 1))];
    if (Text* t = caption.get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionPicture.get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        // Without a sprite the image is switched off instead of drawing an empty box.
        i->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    Canvas* here = canvas();
    if (!here) {
        Debug::LogWarning("Dropdown " + sceneObject()->name() +
                          " is not inside a canvas; its list cannot open.");
        return;
    }
    Canvas* root = here->rootCanvas();

    // Placed under the root canvas, not the nearest one, so it covers the whole tree.
    SceneObject* block = SceneObject::CreateUI("Blocker", root->transform());
    block->rectTransform()->StretchToParent();
    AddOverlayCanvas(block, kListSortingOrder - 1);
    // Invisible, yet it gives the button a graphic for raycasts to hit.
    block->AddComponent<Image>().SetColor(Color::clear());
    block->AddComponent<Button>().onClick.Subscribe(this, [this] { Hide(); });
    blocker = block;

    const float h = itemSize > 0 ? itemSize : rectTransform()->rect().height;
    SceneObject* panel = SceneObject::CreateUI("Dropdown List", transform());
    RectTransform* prt = panel->rectTransform();
    prt->SetAnchorMin({0, 0});
    prt->SetAnchorMax({1, 0});
    // A top pivot on the bottom-edge anchors makes the list hang below the dropdown at its full
    // width. Four options of height 30 make it 120 tall.
    prt->SetPivot({0.5f, 1});
    prt->SetAnchoredPosition({0, 0});
    prt->SetSizeDelta({0, h * static_cast<float>(items.size())});
    AddOverlayCanvas(panel, kListSortingOrder);
    panel->AddComponent<Image>();
    list = panel;

    Text* style = caption.get();
    for (size_t i = 0; i < items.size(); ++i) {
        SceneObject* item = SceneObject::CreateUI("Item " + std::to_string(i) + ": " + items[i].text, prt);
        RectTransform* irt = item->rectTransform();
        irt->SetAnchorMin({0, 1});
        irt->SetAnchorMax({1, 1});
        irt->SetPivot({0.5f, 1});
        // Measured down from the panel's top edge: with height 30, item 2 sits at -60.
        irt->SetAnchoredPosition({0, -h * static_cast<float>(i)});
        irt->SetSizeDelta({0, h});
        auto& background = item->AddComponent<Image>();
        auto& toggle = item->AddComponent<Toggle>();
        toggle.SetTargetGraphic(&background);
        toggle.SetIsOnWithoutNotify(static_cast<int32_t>(i) == chosen);
        const auto index = static_cast<int32_t>(i);
        // The new toggle state is ignored, so clicking the option already chosen also closes the
        // list; SetValue then finds no change and raises nothing. The index is captured by value
        // because the loop moves on.
        toggle.onValueChanged.Subscribe([this, index](bool) {
            SetValue(index);
            // The toggle raising this event is inside the list, which Hide deactivates now but
            // leaves in place until the end of the frame.
            Hide();
        });
        SceneObject* label = SceneObject::CreateUI("Item Label", irt);
        label->rectTransform()->StretchToParent();
        auto& text = label->AddComponent<Text>();
        text.SetText(items[i].text);
        text.SetAlignment(TextAnchor::MiddleLeft);
        // Lets hits on the text fall through to the item's background.
        text.SetRaycastTarget(false);
        if (style) {
            text.SetFontSize(style->fontSize());
            text.SetColor(style->color());
        }
    }
}

void Dropdown::Hide() {
    DestroyNowOrLater(list);
    DestroyNowOrLater(blocker);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    Show();
}

void Dropdown::OnDisable() {
    // The blocker is not a child of the dropdown, so it would stay over the screen if this did not
    // remove it.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(caption);
    map.Remap(captionPicture);
}

}  // namespace Engine::UI
