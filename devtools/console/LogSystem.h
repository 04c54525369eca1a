// The log console for staff: captures every engine log line from any thread, keeps them all for
// the run in per-type lists, refreshes its views once a second, and shows them as a filtered,
// shaded list with counters, a detail view with copy, and sharing to the team chat service.
// For a user who is not staff it raises its activation event with false and removes itself.
//
//   LogSystem* console = LogConsoleBuilder::Build();   // the panel with its controls
//   console->Open();                                   // what the editor panel's Show does for it
//
// HandleLog may be called from any thread; everything else is main thread only.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devtools/console/LogEntry.h"
#include "devtools/console/LogTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "foundation/singletons/ValueEvents.h"
#include "platform/async/Task.h"
#include "platform/core/Delegate.h"
#include "platform/net/HttpClient.h"

namespace Pelnor::InGame::Editor {

class RecyclableScroller;

// The console's colours.
namespace ConsoleColors {
Engine::Color Rgb(int r, int g, int b);
extern const Engine::Color RowShadeA, RowShadeB, ToggleOffBackground, InfoTint, WarningTint, ErrorTint,
    ToggleOffIcon, CounterOn, CounterOff, SuccessTitle, FailureTitle;
}  // namespace ConsoleColors

// The capture queue, shared with the log callback so that a line logged on another thread while
// the console goes away still has somewhere to land.
struct LogCaptureQueue {
    std::recursive_mutex lock;  // re-entrant: a line logged while the lock is held re-enters
    std::deque<LogEntryPtr> entries;
    std::atomic<int32_t> drainedCount{0};  // size of the console's full list, read by capturing threads

    void Capture(const std::string& output, const std::string& stackTrace, EngineLogType type);
    std::deque<LogEntryPtr> TakeAll();
};

class LogSystem : public Engine::Behaviour {
public:
    struct TemplateRefs {
        Engine::Ref<Engine::UI::InputField> filterText;
        Engine::Ref<Engine::UI::Image> resetFilterText;
        std::shared_ptr<Engine::Sprite> playSprite, pauseSprite;
        Engine::Ref<Engine::UI::Image> playPauseImage;
        std::shared_ptr<Engine::Sprite> infoLogsAsset, warningLogsAsset, errorLogsAsset;
        Engine::Ref<Engine::UI::Image> infoLogs, warningLogs, errorLogs;
        Engine::Ref<Engine::UI::Image> infoLogsSprite, warningLogsSprite, errorLogsSprite;
        Engine::Ref<Engine::UI::Text> infoLogsCount, warningLogsCount, errorLogsCount;
        Engine::Ref<Engine::SceneObject> validationPopupRequest, validationPopup;
        Engine::Ref<Engine::UI::InputField> customShare;
        Engine::Ref<Engine::UI::Text> textPopupStatus, textPopup;
        Engine::Ref<Engine::UI::Image> statusImage;
        std::shared_ptr<Engine::Sprite> successImage, failureImage;
        Engine::Ref<Engine::SceneObject> clearLogsRequest;
        Engine::Ref<Engine::UI::Button> shareButton, yesButton, noButton;
        Engine::Ref<Engine::SceneObject> copyTextPopup;
        Engine::Ref<Engine::UI::Image> detailedLogType;
        Engine::Ref<Engine::UI::Text> versionBuildInfo;
    };
    struct ConsoleRefs {
        Engine::Ref<LogTemplate> logDetail;
        Engine::Ref<Engine::RectTransform> logDetailContent;
        Engine::Ref<Engine::UI::Scrollbar> scrollbar;
        Engine::Ref<RecyclableScroller> recyclableScroller;
    };

    TemplateRefs templateRefs;
    ConsoleRefs consoleRefs;
    bool showTime = true;
    // The panel that Show and Hide open and close, and the detail view inside it.
    Engine::Ref<Engine::SceneObject> panel;
    Engine::Ref<Engine::SceneObject> detailPanel;
    Kernix::Tools::Extensions::BoolValueEvent onActivateConsoleEvent;
    std::string debugLogID = "InGameEditor: Sharing Logs: ";
    bool custom = false;

    // The editor panel's buttons, wired by the panel that holds the console; without them Show
    // and Hide open and close the console on its own.
    Platform::Event<> onPanelShow, onPanelHide, onPanelSwitch;

    LogSystem();
    ~LogSystem() override;

    static LogSystem* GetInstance();

    void Enable(bool b);
    void HandleLog(const std::string& output, const std::string& stackTrace, EngineLogType type);
    Engine::Routine FillRoutine();
    void MoveAll(std::deque<LogEntryPtr>& queue, std::vector<LogEntryPtr>& list);
    void StopRestartRoutine();
    void ClearLogs();
    bool GetClosed() const { return _closed; }
    void SetClosed(bool status) { _closed = status; }
    float GetRoutineDelay() const { return _routineDelay; }
    void SetRoutineDelay(float delay) { _routineDelay = delay; }
    int32_t GetDisplayedLogsIntCount() const { return static_cast<int32_t>(displayedLogsInts.size()); }
    bool IsDraining() const { return static_cast<bool>(runningRoutine) && runningRoutine.IsRunning(); }

    // Views.
    void UpdateViewport();
    void UpdateLogListToDisplay();
    void CreateLogEntryTransform(const LogEntryPtr& entry);
    void UpdateLogsTransform();
    void UpdateCounters();
    void FilterText();
    void ResetFilterText();
    void FilterLogType(const std::string& filterType);
    void UpdateButtonsBackgroundColor(const std::string& filterType);
    void ShowLogDetails(LogTemplate* row);
    static float HeightCalculation(const Engine::UI::Text& label);
    void BackToConsole();
    void ClearLogDetailList();
    void EraseDisplayedLogs();
    void CopyToClipboard();
    Engine::Routine TextCopiedRoutine();
    void ClearLogsPopupRequest();
    void CancelClearLogs();
    void Show();
    void Hide();
    void Switch();
    void UpdateInfos();
    // What the editor panel's Show does for the console: on screen, filter re-applied, list reloaded.
    void Open();

    // Sharing.
    void ShareLogsPopupRequest();
    void CancelShareLogs();
    void ShareLogsWithFile();
    void ShareLogsWithText();
    Platform::Task<> ShareLogsWithFileAsync();
    Platform::Task<> ShareLogsWithTextAsync();
    std::string FindUserID(const std::string& userName, const std::string& content, std::string& error);
    std::string FindChannelID(const std::string& channelName, const std::string& content, std::string& error);
    static std::vector<std::string> ListSeparation(const std::string& logs);
    Engine::Routine WaitPopupRoutine(bool active, std::string appChannel, std::string channel,
                                     std::string error);
    Engine::Routine WaitSharingRoutine();
    using Reply = std::optional<Platform::HttpResponseMessage>;
    Platform::Task<Reply> SendCurlSlackRequest(std::string asUser, std::string logsListStr,
                                               std::string channel, std::string token,
                                               const std::string& threadTs);
    Platform::Task<Reply> SendFileToSlack(std::string content, std::string channelID, std::string token,
                                          std::string filename, std::string threadTs);
    Platform::Task<Reply> GetSlackMember(std::string token);
    Platform::Task<Reply> JoinSlackChannel(std::string token, std::string channelID);
    Platform::Task<Reply> GetSlackChannels(std::string token);
    // The chat service's markup escapes: "&", "<" and ">".
    static std::string EscapeChatText(const std::string& text);

    // Read access for the views, the share flows and tests.
    const std::vector<LogEntryPtr>& Logs() const { return _logs; }
    const std::vector<LogEntryPtr>& LogsInfo() const { return _logsInfo; }
    const std::vector<LogEntryPtr>& LogsWarning() const { return _logsWarning; }
    const std::vector<LogEntryPtr>& LogsError() const { return _logsError; }
    const std::vector<LogEntryPtr>& UnknownLogs() const { return _unknownLogs; }
    const LogList& LogsList() const { return logsList; }
    const std::vector<LogTemplateContainerPtr>& LogContainerList() const { return _logContainerList; }
    const std::vector<int32_t>& DisplayedLogsInts() const { return displayedLogsInts; }
    const std::vector<Engine::Ref<LogTemplate>>& LogDetailList() const { return logDetailList; }
    bool IsLogDetail() const { return _isLogDetail; }
    int32_t LogDetailId() const { return _logDetailId; }
    const std::string& LogDetailToCopy() const { return logDetailToCopy; }
    bool IsSelectedInfo() const { return _isSelectedInfo; }
    bool IsSelectedWarning() const { return _isSelectedWarning; }
    bool IsSelectedError() const { return _isSelectedError; }
    bool IsFilterTextOn() const { return _isFilterTextOn; }
    size_t QueuedCount();

protected:
    virtual bool IsUserAllowed(const std::string& userId);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    struct ShareTexts;
    struct ShareRun;
    ShareTexts BuildShareTexts(int64_t nowMs) const;
    Platform::Task<Reply> Post(std::string method, std::vector<std::pair<std::string, std::string>> fields,
                               std::string failurePrefix);
    void SetShareButtonsInteractable(bool value);
    std::string ReadShareTarget();
    // Locks the confirmation's buttons and gives the target: the picker's choice, or the user
    // name (custom set, `previous` the name); empty, buttons unlocked, for an empty user name.
    std::string BeginShare(std::string& previous);
    void PublishDrainedCount();

    std::vector<LogEntryPtr> _logs;
    std::vector<LogEntryPtr> _logsInfo;
    std::vector<LogEntryPtr> _logsWarning;
    std::vector<LogEntryPtr> _logsError;
    std::vector<LogEntryPtr> _unknownLogs;
    LogList logsList;
    std::vector<LogTemplateContainerPtr> _logContainerList;
    std::vector<LogEntryPtr> _filterTextLogs;
    std::vector<int32_t> displayedLogsInts;
    std::vector<Engine::Ref<LogTemplate>> logDetailList;
    std::shared_ptr<LogCaptureQueue> logsQueue;
    int32_t _defaultHeight = 0;
    bool _isFilterTextOn = false;
    bool _isSelectedInfo = true;
    bool _isSelectedWarning = true;
    bool _isSelectedError = true;
    int32_t _logDetailId = 0;
    bool _isLogDetail = false;
    bool _closed = true;
    bool isSubscribedToLogMessage = false;
    float _routineDelay = 1;
    Engine::RoutineHandle runningRoutine;
    std::string logDetailToCopy;
    Engine::LogCallbacks::Listener listener;
};

}  // namespace Pelnor::InGame::Editor
