#include "devtools/console/LogConsoleBuilder.h"

#include <cmath>
#include <functional>

#include "devtools/console/CellScript.h"
#include "devtools/console/DropdownHandler.h"
#include "devtools/console/RecyclableScroller.h"
#include "devtools/console/RecyclingListView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIBuild.h"

namespace Pelnor::InGame::Editor::LogConsoleBuilder {

namespace {

namespace Build = Engine::UI::Build;
using Engine::Color;
using Engine::SceneObject;
using Engine::UI::Image;
using Engine::UI::Text;
using Engine::UI::TextAnchor;

const Color kPanel = ConsoleColors::Rgb(14, 15, 17);
const Color kBar = ConsoleColors::Rgb(28, 29, 32);
const Color kButton = ConsoleColors::Rgb(52, 54, 60);
const Color kPopup = ConsoleColors::Rgb(38, 40, 45);
const Color kText = ConsoleColors::Rgb(235, 235, 235);

// A white shape on a transparent square, tinted by the image that shows it.
std::shared_ptr<Engine::Sprite> Icon(const std::function<bool(float x, float y)>& inside) {
    constexpr int n = 32;
    auto texture = std::make_shared<Engine::Texture2D>(n, n);
    std::vector<Engine::Color> pixels(n * n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (inside((x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1)) pixels[y * n + x] = Color::white();
    texture->SetPixels(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, {0, 0, n, n}, {0.5f, 0.5f});
}

struct Sprites {
    std::shared_ptr<Engine::Sprite> info = Icon([](float x, float y) { return x * x + y * y < 0.7f; });
    std::shared_ptr<Engine::Sprite> warning =
        Icon([](float x, float y) { return y > -0.8f && y < 0.9f - 1.9f * std::abs(x); });
    std::shared_ptr<Engine::Sprite> error =
        Icon([](float x, float y) { return std::abs(x) + std::abs(y) < 0.95f; });
    std::shared_ptr<Engine::Sprite> play =
        Icon([](float x, float y) { return x > -0.6f && std::abs(y) < 0.8f - (x + 0.6f) * 0.57f; });
    std::shared_ptr<Engine::Sprite> pause = Icon(
        [](float x, float y) { return std::abs(y) < 0.75f && std::abs(x) > 0.2f && std::abs(x) < 0.6f; });
    std::shared_ptr<Engine::Sprite> success = Icon([](float x, float y) { return x * x + y * y < 0.9f; });
    std::shared_ptr<Engine::Sprite> failure = Icon(
        [](float x, float y) { return std::abs(std::abs(x) - std::abs(y)) < 0.25f && std::abs(x) < 0.8f; });
};

Text& Label(SceneObject* parent, const std::string& name, Engine::Rect rect, const std::string& value,
            int32_t size, TextAnchor anchor = TextAnchor::MiddleLeft, Color color = kText) {
    return Build::AddText(Build::BoxAt(name, parent, rect), value, size, color, anchor);
}

Engine::UI::Button& Button(SceneObject* parent, const std::string& name, Engine::Rect rect,
                           const std::string& caption, std::function<void()> onClick, Color color = kButton) {
    SceneObject* o = Build::BoxAt(name, parent, rect);
    auto& image = Build::AddImage(o, color, {}, true);
    auto& button = o->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    button.onClick.Subscribe(std::move(onClick));
    if (!caption.empty())
        Build::AddText(Build::Stretched("Text", o), caption, 18, kText, TextAnchor::MiddleCenter);
    return button;
}

Engine::UI::InputField& Field(SceneObject* parent, const std::string& name, Engine::Rect rect,
                              const std::string& hint) {
    SceneObject* o = Build::BoxAt(name, parent, rect);
    auto& image = Build::AddImage(o, ConsoleColors::RowShadeB, {}, true);
    auto& field = o->AddComponent<Engine::UI::InputField>();
    field.SetTargetGraphic(&image);
    auto& text = Label(o, "Text", {10, 0, rect.width - 20, rect.height}, "", 18);
    auto& placeholder = Label(o, "Placeholder", {10, 0, rect.width - 20, rect.height}, hint, 18,
                              TextAnchor::MiddleLeft, ConsoleColors::CounterOff);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    return field;
}

// A scroll view over `rect` with its content at the top; the viewport clips.
Engine::UI::ScrollRect& ScrollView(SceneObject* parent, const std::string& name, Engine::Rect rect) {
    SceneObject* o = Build::BoxAt(name, parent, rect);
    Build::AddImage(o, kPanel, {}, true);
    auto& scroll = o->AddComponent<Engine::UI::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    SceneObject* content = SceneObject::CreateUI("Content", o->transform());
    auto* c = content->rectTransform();
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, rect.height});
    scroll.SetContent(c);
    return scroll;
}

void Toggle(LogSystem& console, SceneObject* bar, const std::string& type, float x,
            const std::shared_ptr<Engine::Sprite>& icon, Color tint, Engine::Ref<Image>& background,
            Engine::Ref<Image>& iconImage, Engine::Ref<Text>& counter) {
    auto& button = Button(
        bar, type + "Toggle", {x, 10, 90, 60}, "", [&console, type] { console.FilterLogType(type); },
        ConsoleColors::RowShadeA);
    background = button.targetGraphic() ? dynamic_cast<Image*>(button.targetGraphic()) : nullptr;
    auto& image = Build::AddImage(Build::BoxAt("Icon", button.sceneObject(), {10, 18, 24, 24}), tint, icon);
    iconImage = &image;
    counter = &Label(button.sceneObject(), "Count", {40, 0, 50, 60}, "0", 20, TextAnchor::MiddleLeft,
                     ConsoleColors::CounterOn);
}

// The panel is drawn for a 540 x 960 screen; in a shorter place (the editor's console tab) the bar
// and the filter keep to its top, the version line to its bottom, and the list and the detail
// view take the height between.
constexpr float kDesignHeight = 960;
constexpr float kDetailHeight = 825;

// An object placed by BoxAt in a parent of `parentHeight`, kept at its distance from the top.
SceneObject* HangFromTop(SceneObject* o, float parentHeight) {
    auto* rect = o->rectTransform();
    rect->SetAnchorMin({rect->anchorMin().x, 1});
    rect->SetAnchorMax({rect->anchorMax().x, 1});
    rect->SetAnchoredPosition(rect->anchoredPosition() - Engine::Vector2{0, parentHeight});
    return o;
}

// An object placed by BoxAt in a parent of `parentHeight`, kept at its distances from the bottom
// and from the top.
SceneObject* StretchUp(SceneObject* o, float parentHeight) {
    auto* rect = o->rectTransform();
    rect->SetAnchorMax({rect->anchorMax().x, 1});
    rect->SetSizeDelta(rect->sizeDelta() - Engine::Vector2{0, parentHeight});
    return o;
}

SceneObject* Popup(SceneObject* parent, const std::string& name, Engine::Vector2 size) {
    SceneObject* o = Build::Box(name, parent, {0, 0}, size);
    Build::AddImage(o, kPopup, {}, true);
    o->SetActive(false);
    return o;
}

}  // namespace

LogSystem* Build() {
    SceneObject* root = Build::RootCanvas("LogConsole", SortingOrder);
    Engine::DontDestroyOnLoad(root);
    root->SetActive(false);  // the console wakes once its controls exist
    auto& console = root->AddComponent<LogSystem>();
    auto& refs = console.templateRefs;
    auto& consoleRefs = console.consoleRefs;
    Sprites sprites;
    refs.playSprite = sprites.play, refs.pauseSprite = sprites.pause;
    refs.infoLogsAsset = sprites.info, refs.warningLogsAsset = sprites.warning,
    refs.errorLogsAsset = sprites.error;
    refs.successImage = sprites.success, refs.failureImage = sprites.failure;

    SceneObject* panel = Build::Stretched("Panel", root);
    Build::AddImage(panel, kPanel, {}, true);
    console.panel = panel;

    // Top bar: type toggles, pause, clear, share, close.
    SceneObject* bar = HangFromTop(Build::BoxAt("Bar", panel, {0, 880, 540, 80}), kDesignHeight);
    Build::AddImage(bar, kBar);
    Toggle(console, bar, "Log", 10, sprites.info, ConsoleColors::InfoTint, refs.infoLogs, refs.infoLogsSprite,
           refs.infoLogsCount);
    Toggle(console, bar, "Warning", 105, sprites.warning, ConsoleColors::WarningTint, refs.warningLogs,
           refs.warningLogsSprite, refs.warningLogsCount);
    Toggle(console, bar, "Error", 200, sprites.error, ConsoleColors::ErrorTint, refs.errorLogs,
           refs.errorLogsSprite, refs.errorLogsCount);
    auto& pause = Button(bar, "Pause", {300, 10, 50, 60}, "", [&console] { console.StopRestartRoutine(); });
    refs.playPauseImage =
        &Build::AddImage(Build::BoxAt("Icon", pause.sceneObject(), {13, 18, 24, 24}), kText, sprites.pause);
    Button(bar, "Clear", {355, 10, 55, 60}, "CLR", [&console] { console.ClearLogsPopupRequest(); });
    refs.shareButton =
        &Button(bar, "Share", {415, 10, 55, 60}, "SHR", [&console] { console.ShareLogsPopupRequest(); });
    Button(bar, "Close", {475, 10, 55, 60}, "X", [&console] { console.Hide(); });

    // The text filter and its clear button.
    auto& filter = Field(panel, "Filter", {10, 830, 470, 45}, "Filter");
    HangFromTop(filter.sceneObject(), kDesignHeight);
    refs.filterText = &filter;
    filter.onValueChanged.Subscribe([&console](const std::string&) { console.FilterText(); });
    auto& reset =
        Button(panel, "ResetFilter", {485, 830, 45, 45}, "X", [&console] { console.ResetFilterText(); });
    refs.resetFilterText = dynamic_cast<Image*>(reset.targetGraphic());
    HangFromTop(reset.sceneObject(), kDesignHeight);
    reset.sceneObject()->SetActive(false);

    // The list of rows.
    auto& list = ScrollView(panel, "List", {0, 50, 540, 775});
    StretchUp(list.sceneObject(), kDesignHeight);
    SceneObject* rowTemplate = Build::BoxAt("RowTemplate", panel, {0, 0, 540, RowHeight});
    auto& rowBackground = Build::AddImage(rowTemplate, ConsoleColors::RowShadeB, {}, true);
    auto& cell = rowTemplate->AddComponent<CellScript>();
    auto& rowLog = rowTemplate->AddComponent<LogTemplate>();
    cell.background = &rowBackground;
    cell.typeLabel =
        &Build::AddImage(Build::BoxAt("Type", rowTemplate, {10, 10, 24, 24}), ConsoleColors::InfoTint);
    cell.idLabel = &Label(rowTemplate, "Id", {40, 0, 50, RowHeight}, "", 16, TextAnchor::MiddleLeft,
                          ConsoleColors::CounterOff);
    cell.descriptionLabel = &Label(rowTemplate, "Text", {92, 0, 440, RowHeight}, "", 16);
    rowLog.background = cell.background, rowLog.type = cell.typeLabel, rowLog.index = cell.idLabel;
    rowLog.description = cell.descriptionLabel;
    rowTemplate->SetActive(false);
    auto& recycling = list.sceneObject()->AddComponent<RecyclingListView>();
    recycling.scrollRect = &list;
    recycling.cellTemplate = rowTemplate;
    recycling.rowHeight = RowHeight;
    auto& scroller = list.sceneObject()->AddComponent<RecyclableScroller>();
    scroller.recyclingListView = &recycling;
    scroller.logTemplate = &rowLog;
    consoleRefs.recyclableScroller = &scroller;

    refs.versionBuildInfo =
        &Label(panel, "Version", {10, 8, 520, 36}, "", 16, TextAnchor::MiddleLeft, ConsoleColors::CounterOff);

    // The detail view over the list.
    SceneObject* detail =
        StretchUp(Build::BoxAt("Detail", panel, {0, 50, 540, kDetailHeight}), kDesignHeight);
    Build::AddImage(detail, kPanel, {}, true);
    refs.detailedLogType = &Build::AddImage(
        HangFromTop(Build::BoxAt("Type", detail, {15, 785, 30, 30}), kDetailHeight), ConsoleColors::InfoTint);
    HangFromTop(Button(detail, "Back", {60, 780, 140, 40}, "BACK", [&console] { console.BackToConsole(); })
                    .sceneObject(),
                kDetailHeight);
    HangFromTop(Button(detail, "Copy", {210, 780, 140, 40}, "COPY", [&console] { console.CopyToClipboard(); })
                    .sceneObject(),
                kDetailHeight);
    auto& detailScroll = ScrollView(detail, "Lines", {0, 0, 520, 770});
    StretchUp(detailScroll.sceneObject(), kDetailHeight);
    SceneObject* barObject = StretchUp(Build::BoxAt("Scrollbar", detail, {522, 0, 18, 770}), kDetailHeight);
    Build::AddImage(barObject, kBar, {}, true);
    auto& scrollbar = barObject->AddComponent<Engine::UI::Scrollbar>();
    scrollbar.SetDirection(Engine::UI::Scrollbar::Direction::BottomToTop);
    SceneObject* handle = Build::Stretched("Handle", barObject);
    Build::AddImage(handle, kButton);
    scrollbar.SetHandleRect(handle->rectTransform());
    detailScroll.SetVerticalScrollbar(&scrollbar);
    consoleRefs.scrollbar = &scrollbar;
    consoleRefs.logDetailContent = detailScroll.content();
    SceneObject* lineTemplate = Build::BoxAt("DetailRow", detail, {0, 0, 520, 40});
    auto& lineLog = lineTemplate->AddComponent<LogTemplate>();
    lineLog.background = &Build::AddImage(lineTemplate, ConsoleColors::RowShadeA);
    lineLog.type = &Build::AddImage(Build::BoxAt("Type", lineTemplate, {10, 8, 24, 24}), Color::clear());
    SceneObject* lineText = SceneObject::CreateUI("Text", lineTemplate->transform());
    auto* lineRect = lineText->rectTransform();
    lineRect->SetAnchorMin({0, 1});
    lineRect->SetAnchorMax({1, 1});
    lineRect->SetPivot({0.5f, 1});
    lineRect->SetAnchoredPosition({10, -10});
    lineRect->SetSizeDelta({-30, 40});
    auto& lineLabel = Build::AddText(lineText, "", 16, kText, TextAnchor::UpperLeft);
    lineLabel.SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    lineLabel.SetVerticalOverflow(Engine::UI::VerticalWrapMode::Overflow);
    lineLog.description = &lineLabel;
    lineTemplate->SetActive(false);
    consoleRefs.logDetail = &lineLog;
    detail->SetActive(false);
    console.detailPanel = detail;

    // Clear confirmation.
    SceneObject* clear = Popup(panel, "ClearConfirmation", {420, 200});
    Label(clear, "Question", {20, 120, 380, 60}, "Clear all logs?", 24, TextAnchor::MiddleCenter);
    Button(clear, "Yes", {40, 30, 150, 60}, "YES", [&console] { console.ClearLogs(); });
    Button(clear, "No", {230, 30, 150, 60}, "NO", [&console] { console.CancelClearLogs(); });
    refs.clearLogsRequest = clear;

    // Share confirmation with its target picker and user-name field.
    SceneObject* share = Popup(panel, "ShareConfirmation", {460, 330});
    Label(share, "Question", {20, 260, 420, 50}, "Share logs to the chat service?", 22,
          TextAnchor::MiddleCenter);
    SceneObject* pickerObject = Build::BoxAt("Target", share, {30, 190, 400, 50});
    auto& pickerImage = Build::AddImage(pickerObject, ConsoleColors::RowShadeB, {}, true);
    auto& dropdown = pickerObject->AddComponent<Engine::UI::Dropdown>();
    dropdown.SetTargetGraphic(&pickerImage);
    dropdown.SetCaptionText(&Label(pickerObject, "Label", {10, 0, 380, 50}, "", 18));
    auto& userName = Field(share, "UserName", {30, 120, 400, 50}, "user name");
    refs.customShare = &userName;
    auto& picker = share->AddComponent<DropdownHandler>();
    picker.dropdown = &dropdown;
    picker.inputField = &userName;
    refs.yesButton =
        &Button(share, "Yes", {30, 30, 190, 60}, "SHARE", [&console] { console.ShareLogsWithFile(); });
    refs.noButton =
        &Button(share, "No", {240, 30, 190, 60}, "CANCEL", [&console] { console.CancelShareLogs(); });
    refs.validationPopupRequest = share;

    // Share result.
    // The status icon is centred in the upper part, which holds it also at the failure's 282 x 282.
    SceneObject* result = Popup(panel, "ShareResult", {480, 660});
    refs.statusImage = &Build::AddImage(Build::Box("Status", result, {0, 150}, {150, 150}), Color::white());
    refs.textPopupStatus = &Label(result, "Title", {20, 250, 440, 50}, "", 28, TextAnchor::MiddleCenter);
    auto& body = Label(result, "Body", {20, 20, 440, 220}, "", 18, TextAnchor::UpperCenter);
    body.SetHorizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    refs.textPopup = &body;
    refs.validationPopup = result;

    // The "copied" notice.
    SceneObject* copied = Popup(panel, "Copied", {260, 70});
    Label(copied, "Text", {0, 0, 260, 70}, "Copied!", 24, TextAnchor::MiddleCenter);
    refs.copyTextPopup = copied;

    panel->SetActive(false);
    const Engine::Ref<LogSystem> live(&console);  // waking may remove a second console
    root->SetActive(true);
    return live.get();
}

}  // namespace Pelnor::InGame::Editor::LogConsoleBuilder
