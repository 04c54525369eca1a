/*
 * Moves engine log lines from the threads that log them to per-type lists on the main thread. The
 * listener turns a line into an entry and puts it in a locked queue; a routine takes the whole
 * queue after each delay, numbers and files the entries, then refreshes the views. The queue is
 * shared by the console and its callback, and it also carries the size of the full list back to
 * capturing threads. Whatever changes that list has to publish its size afterwards.
 */
#include "devtools/console/LogSystem.h"

#include "devtools/console/ConsoleLinks.h"
#include "engine/core/HostLocal.h"
#include "foundation/extensions/Utf8Text.h"
#include "platform/core/Clock.h"

namespace Pelnor::InGame::Editor {

namespace {

struct InstanceSlot {
    Engine::Ref<LogSystem> console;
};

// Counts a character outside the Basic Multilingual Plane, such as an emoji, as two.
size_t Utf16Length(const std::string& text) {
    size_t units = 0;
    Tools::Extensions::ForEachUtf16Unit(text, [&](char16_t) { ++units; });
    return units;
}

// The text without its last character (a whole UTF-8 sequence).
std::string WithoutLastCharacter(const std::string& text) {
    if (text.empty()) return text;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. For "aé", bytes 61 C3 A9,
    // end goes from 2 to 1 and "a" is left.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

namespace ConsoleColors {
Engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
const Engine::Color RowShadeA = Rgb(33, 34, 37);
const Engine::Color RowShadeB = Rgb(20, 21, 23);
const Engine::Color ToggleOffBackground = Rgb(45, 46, 50);
const Engine::Color InfoTint = Rgb(235, 235, 235);
const Engine::Color WarningTint = Rgb(255, 199, 0);
const Engine::Color ErrorTint = Rgb(255, 1, 62);
const Engine::Color ToggleOffIcon = Rgb(102, 102, 102);
const Engine::Color CounterOn = Rgb(255, 255, 255);
const Engine::Color CounterOff = Rgb(125, 123, 123);
const Engine::Color SuccessTitle = Rgb(0, 163, 255);
const Engine::Color FailureTitle = Rgb(255, 1, 62);
}  // namespace ConsoleColors

void LogCaptureQueue::Capture(const std::string& output, const std::string& stackTrace, EngineLogType type) {
    std::string shortText = output;
    std::string fullText = output;
    // A trace without a line break is left out of both texts.
    if (stackTrace.find('\n') != std::string::npos) {
        const std::string combined = output + "\n" + stackTrace;
        // The limit includes the joining line break: 20 units of output and 38 of trace make 59
        // and stay together, while one more unit leaves the output alone.
        shortText = Utf16Length(combined) < 60 ? combined : output;
        fullText = output + "\n" + WithoutLastCharacter(stackTrace);
    }
    const std::string time = "[" + ConsoleLinks::GeneralDateTime(Platform::Clock::UtcNowMs()) + "]";
    // The index is provisional, as other lines may be waiting in the queue; MoveAll sets the final
    // one.
    auto entry = std::make_shared<LogEntry>(type, std::move(fullText), std::move(shortText),
                                            drainedCount.load(std::memory_order_acquire), time);
    std::lock_guard l(lock);
    entries.push_back(std::move(entry));
}

std::deque<LogEntryPtr> LogCaptureQueue::TakeAll() {
    std::deque<LogEntryPtr> taken;
    std::lock_guard l(lock);
    // Swapping keeps the lock short whatever the queue's length, and leaves the queue empty for
    // the next lines.
    taken.swap(entries);
    return taken;
}

LogSystem::LogSystem() : logsQueue(std::make_shared<LogCaptureQueue>()) {
    // The callback holds the queue, not the console: a thread may still be inside it when the
    // console is destroyed.
    listener = Engine::LogCallbacks::Listener::Keyed(
        this, [queue = logsQueue](const std::string& output, const std::string& stackTrace,
                                  EngineLogType type) { queue->Capture(output, stackTrace, type); });
}

LogSystem::~LogSystem() {
    // Covers a console destroyed while still subscribed; OnDisable clears the flag once it has
    // removed the listener.
    if (isSubscribedToLogMessage) Engine::LogCallbacks::RemoveThreadedListener(listener);
}

LogSystem* LogSystem::GetInstance() {
    auto* slot = Engine::HostLocal<InstanceSlot>::Find();
    return slot ? slot->console.get() : nullptr;
}

bool LogSystem::IsUserAllowed(const std::string& /*userId*/) {
    return ConsoleLinks::IsStaff();
}

void LogSystem::Enable(bool b) {
    onActivateConsoleEvent.Invoke(b);
}

void LogSystem::HandleLog(const std::string& output, const std::string& stackTrace, EngineLogType type) {
    logsQueue->Capture(output, stackTrace, type);
}

void LogSystem::Awake() {
    Enable(IsUserAllowed(""));
    Engine::HostLocal<InstanceSlot>::Get().console = this;
    runningRoutine = StartRoutine(FillRoutine());
    Engine::LogCallbacks::AddThreadedListener(listener);
    // Keeps an OnEnable that follows from adding the listener a second time.
    isSubscribedToLogMessage = true;
}

void LogSystem::OnEnable() {
    if (!IsUserAllowed("")) {
        Engine::Destroy(sceneObject());
        return;
    }
    if (!isSubscribedToLogMessage) {
        Engine::LogCallbacks::AddThreadedListener(listener);
        isSubscribedToLogMessage = true;
    }
}

void LogSystem::OnDisable() {
    if (!isSubscribedToLogMessage) return;
    Engine::LogCallbacks::RemoveThreadedListener(listener);
    isSubscribedToLogMessage = false;
}

void LogSystem::Start() {
    if (!ConsoleLinks::IsStaff()) {
        Engine::Destroy(sceneObject());
        return;
    }
    _defaultHeight = 0;
    _isFilterTextOn = false;
    _isSelectedInfo = _isSelectedWarning = _isSelectedError = true;
    for (auto* counter : {templateRefs.infoLogsCount.get(), templateRefs.warningLogsCount.get(),
                          templateRefs.errorLogsCount.get()})
        if (counter) counter->SetText("0");
    _closed = true;
    UpdateInfos();
}

Engine::Routine LogSystem::FillRoutine() {
    while (enabled()) {
        // The delay is read again on each pass, so a new value applies from the next wait.
        co_yield Engine::WaitForSeconds{_routineDelay};
        // The queue is swapped out under the lock and filed without it: lines logged while the
        // views refresh wait in the queue for the next drain, and a refresh that fails cannot
        // leave filed entries behind to be filed again.
        std::deque<LogEntryPtr> taken = logsQueue->TakeAll();
        if (taken.empty()) continue;
        MoveAll(taken, _logs);
        UpdateViewport();
    }
}

// Files each entry in the full list and in its type's list, which share one object. The queue is
// only read, not emptied.
void LogSystem::MoveAll(std::deque<LogEntryPtr>& queue, std::vector<LogEntryPtr>& list) {
    for (const auto& entry : queue) {
        // Position in the full list: with 3 entries filed, the next two get 3 and 4.
        entry->SetIndex(static_cast<int32_t>(list.size()));
        list.push_back(entry);
        switch (entry->GetLogType()) {
            case EngineLogType::Warning:
                _logsWarning.push_back(entry);
                break;
            case EngineLogType::Log:
                _logsInfo.push_back(entry);
                break;
            case EngineLogType::Error:
            case EngineLogType::Assert:
            case EngineLogType::Exception:
                _logsError.push_back(entry);
                break;
            default:
                // An unknown type is filed here and below, so it also appears among the errors.
                _unknownLogs.push_back(entry);
                _logsError.push_back(entry);
                break;
        }
    }
    PublishDrainedCount();
}

void LogSystem::PublishDrainedCount() {
    // Pairs with the acquire load in Capture.
    logsQueue->drainedCount.store(static_cast<int32_t>(_logs.size()), std::memory_order_release);
}

size_t LogSystem::QueuedCount() {
    std::lock_guard l(logsQueue->lock);
    return logsQueue->entries.size();
}

void LogSystem::StopRestartRoutine() {
    if (runningRoutine && runningRoutine.IsRunning()) {
        // Pausing stops only the draining. The listener stays, so lines logged meanwhile wait in
        // the queue and are filed after a restart.
        StopRoutine(runningRoutine);
        runningRoutine = {};
        if (auto* image = templateRefs.playPauseImage.get()) image->SetSprite(templateRefs.playSprite);
    } else {
        runningRoutine = StartRoutine(FillRoutine());
        if (auto* image = templateRefs.playPauseImage.get()) image->SetSprite(templateRefs.pauseSprite);
    }
}

void LogSystem::ClearLogs() {
    if (auto* request = templateRefs.clearLogsRequest.get()) request->SetActive(false);
    ClearLogDetailList();
    EraseDisplayedLogs();
    // The queue is not touched: lines captured but not yet drained appear after the next drain,
    // numbered from 0.
    _logs.clear();
    _logsInfo.clear();
    _logsWarning.clear();
    _logsError.clear();
    _unknownLogs.clear();
    PublishDrainedCount();
    UpdateCounters();
    UpdateViewport();
}

}  // namespace Pelnor::InGame::Editor
