// The console's views: shown rows, shading, counters, filters, the detail view, copy, the clear
// confirmation and the panel buttons.
#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "devtools/console/ConsoleLinks.h"
#include "devtools/console/LogSystem.h"
#include "devtools/console/RecyclableScroller.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Scrollbar.h"
#include "platform/core/Format.h"
#include "platform/device/Device.h"
#include "services/localization/TextCase.h"

namespace Pelnor::InGame::Editor {

namespace TextCase = Services::DevTools::Language::TextCase;

namespace {

enum class Toggle { Info, Warning, Error, None };

// Assert and Exception share the Error toggle. A string that matches no case gives None, which
// leaves the selection and the button colours as they are.
Toggle ToggleNamed(const std::string& filterType) {
    if (filterType == "Log") return Toggle::Info;
    if (filterType == "Warning") return Toggle::Warning;
    if (filterType == "Error" || filterType == "Assert" || filterType == "Exception") return Toggle::Error;
    return Toggle::None;
}

// Caps the label: 999 entries read "999", and from 1000 on it reads "999+".
std::string CounterText(size_t count) {
    return count > 999 ? "999+" : std::to_string(count);
}

}  // namespace

// The order matters. The first call makes the records and picks the shown entries, the second
// shades them, and the scroller then copies the finished records into its rows. Run earlier, the
// scroller would show stale shading. While the console is closed the scroller is not touched, but
// records and counters are still updated.
void LogSystem::UpdateViewport() {
    UpdateLogListToDisplay();
    UpdateLogsTransform();
    UpdateCounters();
    if (!_closed)
        if (auto* scroller = consoleRefs.recyclableScroller.get()) scroller->UpdateRecyclableScroller();
    const std::pair<const std::vector<LogEntryPtr>*, Engine::UI::Text*> counters[] = {
        {&_logsInfo, templateRefs.infoLogsCount.get()},
        {&_logsWarning, templateRefs.warningLogsCount.get()},
        {&_logsError, templateRefs.errorLogsCount.get()}};
    // UpdateCounters has just written the full number, so this pass must come after it to replace
    // values above 999 with the capped text.
    for (const auto& [list, label] : counters)
        if (label && list->size() > 999) label->SetText(CounterText(list->size()));
}

void LogSystem::UpdateLogListToDisplay() {
    // Holds the text matches by address, so that the pass over _logs needs one hash lookup per
    // entry instead of a scan of _filterTextLogs.
    std::unordered_set<const LogEntry*> matching;
    if (_isFilterTextOn)
        for (const auto& entry : _filterTextLogs) matching.insert(entry.get());
    // Row records are made in entry order and dropped all together, so the entries holding a
    // pair are exactly the first logsList.Count() ones.
    for (size_t i = static_cast<size_t>(logsList.Count()); i < _logs.size(); ++i)
        CreateLogEntryTransform(_logs[i]);
    displayedLogsInts.clear();
    for (const auto& entry : _logs) {
        const EngineLogType type = entry->GetLogType();
        // Types other than Warning and Log, such as asserts and exceptions, follow the error
        // toggle.
        const bool toggle = type == EngineLogType::Warning ? _isSelectedWarning
                            : type == EngineLogType::Log   ? _isSelectedInfo
                                                           : _isSelectedError;
        // An entry is shown when its type is switched on and, while a text filter is active, it is
        // also among the matches.
        if (toggle && (!_isFilterTextOn || matching.count(entry.get())))
            displayedLogsInts.push_back(entry->GetIndex());
    }
    std::sort(displayedLogsInts.begin(), displayedLogsInts.end());
}

// Makes the row record of one entry and puts that same record into both _logContainerList and
// logsList. The two must grow together: UpdateLogListToDisplay uses the count of logsList to tell
// which entries still need a record. The time prefix is fixed here, so a later change of showTime
// does not alter existing records.
void LogSystem::CreateLogEntryTransform(const LogEntryPtr& entry) {
    auto record = std::make_shared<LogTemplateContainer>();
    record->logType = LogTypeName(entry->GetLogType());
    const std::string prefix = showTime ? entry->GetTime() + " " : "";
    record->shortDescription = prefix + entry->GetLogShortDescription();
    record->longDescription = prefix + entry->GetLogDescription();
    record->id = entry->GetIndex();
    // Provisional shade: UpdateLogsTransform restarts the counter and assigns it again, counting
    // shown rows only.
    record->isBackgroundActive = (++_defaultHeight) % 2 == 1;
    _logContainerList.push_back(record);
    logsList.AddLog(entry, record);
}

// Stripes follow the visible rows, not the entry indices. If the shown indices are 2, 5 and 7, the
// counter runs 1, 2, 3 and the rows get true, false, true, so hidden entries between them never
// put two equal shades side by side.
void LogSystem::UpdateLogsTransform() {
    _defaultHeight = 0;
    std::unordered_set<int32_t> shown(displayedLogsInts.begin(), displayedLogsInts.end());
    for (const auto& record : _logContainerList) {
        if (shown.count(record->id)) {
            record->isBackgroundActive = (++_defaultHeight) % 2 == 1;
        } else {
            record->isBackgroundActive = false;
        }
    }
}

void LogSystem::UpdateCounters() {
    if (auto* t = templateRefs.infoLogsCount.get()) t->SetText(std::to_string(_logsInfo.size()));
    if (auto* t = templateRefs.warningLogsCount.get()) t->SetText(std::to_string(_logsWarning.size()));
    if (auto* t = templateRefs.errorLogsCount.get()) t->SetText(std::to_string(_logsError.size()));
}

// Brings the set of text matches in line with the filter field and redraws. It works on the
// previous matches instead of starting over: entries that match now are added once, and those that
// no longer match are dropped. Both the filter and the descriptions are lowered, so case makes no
// difference.
void LogSystem::FilterText() {
    const std::string filter = templateRefs.filterText ? templateRefs.filterText->text() : "";
    Engine::SceneObject* clearButton =
        templateRefs.resetFilterText ? templateRefs.resetFilterText->sceneObject() : nullptr;
    if (filter.empty()) {
        if (clearButton) clearButton->SetActive(false);
        // Runs even when no filter was active; the viewport refresh below still happens, which
        // Open relies on.
        if (_isFilterTextOn) {
            _filterTextLogs.clear();
            _isFilterTextOn = false;
        }
    } else {
        if (clearButton) clearButton->SetActive(true);
        // Letters of every script the culture's casing knows ("É" as "é"), not ASCII only.
        const std::string wanted = TextCase::ToLower(filter);
        // Guards against duplicates: an entry already in _filterTextLogs is not pushed a second
        // time when the filter is run again.
        std::unordered_set<const LogEntry*> present;
        for (const auto& e : _filterTextLogs) present.insert(e.get());
        std::unordered_set<const LogEntry*> drop;
        for (auto it = _logs.rbegin(); it != _logs.rend(); ++it) {
            const bool match =
                TextCase::ToLower((*it)->GetLogDescription()).find(wanted) != std::string::npos;
            if (match && !present.count(it->get())) {
                _filterTextLogs.push_back(*it);
                present.insert(it->get());
            } else if (!match && present.count(it->get())) {
                // Collected first and erased in one pass after the loop. Going from "net" to
                // "network", an entry containing only "net" ends up here, while one containing
                // "network" stays in place.
                drop.insert(it->get());
            }
        }
        if (!drop.empty())
            std::erase_if(_filterTextLogs, [&](const LogEntryPtr& e) { return drop.count(e.get()) > 0; });
        _isFilterTextOn = true;
    }
    UpdateViewport();
}

void LogSystem::ResetFilterText() {
    // With an empty field there is nothing to reset, so the redraw is skipped as well.
    if (!templateRefs.filterText || templateRefs.filterText->text().empty()) return;
    _filterTextLogs.clear();
    _isFilterTextOn = false;
    // The field is emptied without its change notification, so the filter state is cleared by hand
    // above and the redraw is requested below.
    templateRefs.filterText->SetTextWithoutNotify("");
    if (templateRefs.resetFilterText) templateRefs.resetFilterText->sceneObject()->SetActive(false);
    UpdateViewport();
}

// Flips the toggle of one type group, then recolours its button and redraws. The flag must change
// first, because both later calls read it.
void LogSystem::FilterLogType(const std::string& filterType) {
    switch (ToggleNamed(filterType)) {
        case Toggle::Info:
            _isSelectedInfo = !_isSelectedInfo;
            break;
        case Toggle::Warning:
            _isSelectedWarning = !_isSelectedWarning;
            break;
        case Toggle::Error:
            _isSelectedError = !_isSelectedError;
            break;
        case Toggle::None:
            break;
    }
    UpdateButtonsBackgroundColor(filterType);
    UpdateViewport();
}

// Paints one toggle button from the current selection flag without changing it. Each of the three
// parts is optional and is skipped when its reference is null.
void LogSystem::UpdateButtonsBackgroundColor(const std::string& filterType) {
    Engine::UI::Image *background = nullptr, *icon = nullptr;
    Engine::UI::Text* counter = nullptr;
    bool selected = false;
    Engine::Color tint;
    switch (ToggleNamed(filterType)) {
        case Toggle::Info:
            background = templateRefs.infoLogs.get(), icon = templateRefs.infoLogsSprite.get();
            counter = templateRefs.infoLogsCount.get(), selected = _isSelectedInfo,
            tint = ConsoleColors::InfoTint;
            break;
        case Toggle::Warning:
            background = templateRefs.warningLogs.get(), icon = templateRefs.warningLogsSprite.get();
            counter = templateRefs.warningLogsCount.get(), selected = _isSelectedWarning;
            tint = ConsoleColors::WarningTint;
            break;
        case Toggle::Error:
            background = templateRefs.errorLogs.get(), icon = templateRefs.errorLogsSprite.get();
            counter = templateRefs.errorLogsCount.get(), selected = _isSelectedError,
            tint = ConsoleColors::ErrorTint;
            break;
        case Toggle::None:
            return;
    }
    if (background)
        background->SetColor(selected ? ConsoleColors::RowShadeA : ConsoleColors::ToggleOffBackground);
    if (icon) icon->SetColor(selected ? tint : ConsoleColors::ToggleOffIcon);
    if (counter) counter->SetColor(selected ? ConsoleColors::CounterOn : ConsoleColors::CounterOff);
}

// Row height is the text's preferred height plus a fixed 120, so a label that prefers 60 gives a
// row of 180.
float LogSystem::HeightCalculation(const Engine::UI::Text& label) {
    return label.preferredHeight() + 120;
}

// Opens the detail view for a tapped row. The row's index label is the link back to the entry: its
// text is parsed to an id, which then serves as a position in _logContainerList. This needs entry
// indices that count up from 0 in the order in which the records were made.
void LogSystem::ShowLogDetails(LogTemplate* row) {
    if (!row || !row->GetIndex()) return;
    const std::string& indexText = row->GetIndex()->text();
    int32_t id = -1;
    const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), id);
    // An empty or non-numeric label fails to parse, and negative ids are rejected before the cast
    // to size_t could turn them into huge positions. The view that was open stays as it was.
    if (parsed.ec != std::errc() || id < 0 || static_cast<size_t>(id) >= _logContainerList.size()) {
        Engine::Debug::LogWarning("The console has no entry " + indexText + " to show.");
        return;
    }
    // Must come before the next lines, since it resets _isLogDetail and hides the panel.
    ClearLogDetailList();
    _isLogDetail = true;
    _logDetailId = id;
    if (detailPanel) detailPanel->SetActive(true);
    const auto& record = _logContainerList[static_cast<size_t>(id)];
    // Set before the template check, so copying has the full text even when no detail rows can be
    // built.
    logDetailToCopy = record->longDescription;

    LogTemplate* detailTemplate = consoleRefs.logDetail.get();
    Engine::RectTransform* content = consoleRefs.logDetailContent.get();
    if (!detailTemplate || !content) return;
    std::vector<std::string> lines;
    // Splits at each newline and always yields at least one line. "a\nb" gives "a" and "b", a
    // trailing newline adds an empty last line, and an empty text gives one empty line.
    for (size_t start = 0;;) {
        const size_t end = logDetailToCopy.find('\n', start);
        lines.push_back(
            logDetailToCopy.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const float templateHeight = detailTemplate->sceneObject()->rectTransform()->sizeDelta().y;
    float sum = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        LogTemplate* line = Engine::Instantiate(detailTemplate, content);
        line->sceneObject()->SetActive(true);
        auto* rect = line->sceneObject()->rectTransform();
        // Anchored to the top edge and stretched to the content's width, so a row's place is just
        // its negative distance from the top.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -sum});
        rect->SetSizeDelta({0, templateHeight});
        if (auto* typeImage = line->GetImageType()) {
            // Detail lines carry no icon of their own; the type is shown once, in the header
            // filled at the first line.
            typeImage->SetSprite(nullptr);
            typeImage->SetColor(Engine::Color::clear());
        }
        if (k == 0)
            if (auto* header = templateRefs.detailedLogType.get()) {
                header->SetSprite(row->GetImageType() ? row->GetImageType()->sprite() : nullptr);
                const std::string& type = record->logType;
                if (type == "Log")
                    header->SetColor(ConsoleColors::InfoTint);
                else if (type == "Warning")
                    header->SetColor(ConsoleColors::WarningTint);
                else if (type == "Error" || type == "Exception" || type == "Assert")
                    header->SetColor(ConsoleColors::ErrorTint);
            }
        if (auto* background = line->GetBackground())
            background->SetColor((k + 1) % 2 == 1 ? ConsoleColors::RowShadeA : ConsoleColors::RowShadeB);
        // Used when the template has no description label to measure.
        float h = 120;
        if (auto* label = line->GetDescription()) {
            label->SetText(lines[k]);
            label->SetLineSpacing(1.5f);
            // Measured only after the text and the line spacing are set, as the preferred height
            // depends on both.
            h = HeightCalculation(*label);
        }
        const bool last = k + 1 == lines.size();
        // The last row gets 20 units more, which the content height below allows for. With line
        // heights 150 and 180 the rows start at 0 and -150, the last one is 200 tall, and the
        // content is 330 + 20 = 350, exactly its lower end.
        rect->SetSizeDelta({0, last ? h + 20 : h});
        for (Engine::UI::Graphic* part : {static_cast<Engine::UI::Graphic*>(line->GetBackground()),
                                          static_cast<Engine::UI::Graphic*>(line->GetDescription())}) {
            if (!part) continue;
            auto* partRect = part->sceneObject()->rectTransform();
            // A part may sit on the row object itself. Resizing it here would overwrite the row's
            // size and lose the extra 20 of the last row.
            if (partRect == rect) continue;
            partRect->SetAnchorMin({0, 1});
            partRect->SetAnchorMax({1, 1});
            partRect->SetPivot({0.5f, 1});
            partRect->SetSizeDelta({partRect->sizeDelta().x, h});
        }
        logDetailList.emplace_back(line);
        sum += h;
    }
    content->SetSizeDelta({content->sizeDelta().x, sum + 20});
    if (auto* bar = consoleRefs.scrollbar.get()) bar->SetValue(1);
}

// Leaves the detail state: flag off, panel hidden, rows destroyed. Each reference is taken off the
// list before its object is destroyed, and rows that are already gone are skipped. The text kept
// for copying is not touched.
void LogSystem::ClearLogDetailList() {
    _isLogDetail = false;
    if (detailPanel) detailPanel->SetActive(false);
    while (!logDetailList.empty()) {
        LogTemplate* row = logDetailList.back().get();
        logDetailList.pop_back();
        if (row) Engine::Destroy(row->sceneObject());
    }
}

void LogSystem::BackToConsole() {
    ClearLogDetailList();
    UpdateViewport();
    logDetailToCopy.clear();
}

// Drops what was built for display but keeps _logs and the per-type lists. The records and
// logsList must be emptied together, so that the next UpdateLogListToDisplay makes a record for
// each entry again from the first one on.
void LogSystem::EraseDisplayedLogs() {
    ClearLogDetailList();
    displayedLogsInts.clear();
    _logContainerList.clear();
    logsList.Clear();
    _filterTextLogs.clear();
    _defaultHeight = 0;
}

void LogSystem::CopyToClipboard() {
    Platform::Device::Clipboard::SetText(logDetailToCopy);
    StartRoutine(TextCopiedRoutine());
}

Engine::Routine LogSystem::TextCopiedRoutine() {
    // A local reference that lives across the wait; it is tested again afterwards because the
    // popup may be gone by then.
    Engine::Ref<Engine::SceneObject> notice = templateRefs.copyTextPopup;
    if (notice) notice->SetActive(true);
    co_yield Engine::WaitForSeconds{2};
    if (notice) notice->SetActive(false);
}

// The confirmation opens only when there is at least one entry to clear.
void LogSystem::ClearLogsPopupRequest() {
    if (!_logs.empty() && templateRefs.clearLogsRequest) templateRefs.clearLogsRequest->SetActive(true);
}

void LogSystem::CancelClearLogs() {
    if (templateRefs.clearLogsRequest) templateRefs.clearLogsRequest->SetActive(false);
}

// When onPanelShow has listeners, opening is left to them; otherwise the panel opens directly.
void LogSystem::Show() {
    if (!onPanelShow.Empty())
        onPanelShow.Invoke();
    else
        Open();
}

void LogSystem::Open() {
    // Must be false before FilterText runs, because UpdateViewport skips the scroller while the
    // console is closed.
    _closed = false;
    if (panel) panel->SetActive(true);
    if (detailPanel) detailPanel->SetActive(_isLogDetail);
    if (templateRefs.clearLogsRequest) templateRefs.clearLogsRequest->SetActive(false);
    if (templateRefs.validationPopupRequest) templateRefs.validationPopupRequest->SetActive(false);
    if (templateRefs.validationPopup) templateRefs.validationPopup->SetActive(false);
    if (templateRefs.copyTextPopup) templateRefs.copyTextPopup->SetActive(false);
    // Last step: it finds the text matches again and, through UpdateViewport, rebuilds the records
    // that Hide dropped.
    FilterText();
}

// Releases the display data first, whichever way the panel closes. This also leaves the detail
// view, so the next Open starts at the list. With listeners on onPanelHide, hiding the panel
// object is left to them.
void LogSystem::Hide() {
    EraseDisplayedLogs();
    _closed = true;
    if (!onPanelHide.Empty()) {
        onPanelHide.Invoke();
        return;
    }
    if (panel) panel->SetActive(false);
}

void LogSystem::Switch() {
    onPanelSwitch.Invoke();
}

// Version "1.4.0" with build 27 reads "v1.4.0 (27)". Without a selected application the label
// keeps its text.
void LogSystem::UpdateInfos() {
    const auto app = ConsoleLinks::SelectedApplication();
    if (app && templateRefs.versionBuildInfo)
        templateRefs.versionBuildInfo->SetText("v" + app->VersionNumber + " (" +
                                               std::to_string(app->BuildNumber) + ")");
}

}  // namespace Pelnor::InGame::Editor
