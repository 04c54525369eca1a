// The online logger for staff: records every line written to the engine log on the main thread
// as this run's session on the device, and at the next start posts the saved sessions of earlier
// runs to the studio's log API. Sessions in which an error or exception was logged carry a keep
// mark; of the others only the 10 newest stay on the device. For users who are not staff it is
// never made. One logger per run (per host), made by the start hook before the first stage.
// Lines logged on other threads are not recorded.
//
//   OnlineLogger::InstantiateOnGameStart();            // the hook: staff only
//   OnlineLogger::Instance().GetCurrentLogsKey();      // "OnlineLogger_CachedLogs_<id>"
//
// Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "foundation/singletons/Singleton.h"
#include "platform/core/Delegate.h"

namespace Pelnor::Tools::Runtime {

// Settings of the logger ("OnlineLogger/OnlineLoggerSettings"): the log API's base address
// ("https://host"; shipped empty, and then nothing is uploaded) and the bound of each upload.
class OnlineLoggerSettings : public Engine::Asset {
public:
    static inline const std::string Path = "OnlineLogger/OnlineLoggerSettings";

    std::string logApiBaseUrl;
    int32_t uploadTimeoutSeconds = 30;

    static const OnlineLoggerSettings& Get();
};

class OnlineLogger : public Engine::Object, public Tools::Class::Singleton<OnlineLogger> {
public:
    using LogsSentEvent = Platform::Event<Libs::JSON::JSONObjectPtr, bool>;

    static inline const std::string loggerPrefix = "OnlineLogger_";
    static inline const std::string idStoreKey = "OnlineLogger_IdStore";
    static inline const std::string cachedLogsKey = "OnlineLogger_CachedLogs_";
    static inline const std::string servicePath = "/api/public/logs/save";
    static constexpr int32_t savedSessionsLimit = 10;

    // The start of a session when the user is staff and no logger is held yet: prune, upload
    // earlier sessions, list this one, then listen to the main thread's log. Otherwise nothing.
    OnlineLogger();
    ~OnlineLogger() override;

    // The start hook: makes this run's logger (Instance()) for staff only.
    static void InstantiateOnGameStart();

    std::string GetCurrentLogsKey() const;
    Libs::JSON::JSONObjectPtr GetCurrentLogsObject() const;
    int64_t SessionTimeStamp() const { return sessionTimeStamp; }
    bool KeepLogsSession() const { return keepLogsSession; }
    // The address posts go to: the base address + "/api/public/logs/save"; empty when the base
    // is not set or not https.
    static std::string ServiceURL();

    void OnLogReceived(const std::string& logString, const std::string& stackTrace,
                       Engine::EngineLogType type);
    void UploadSavedLogs();
    void HandleLogsLimit();
    static void RemoveFromIdStore(int64_t id);
    static bool TryGetSavedLogsSession(int64_t timeStamp, Libs::JSON::JSONObjectPtr& savedSession);
    static Libs::JSON::JSONObjectPtr FormatLogsRequest(int64_t timeStamp,
                                                       const Libs::JSON::JSONArrayPtr& savedLogs);
    void SendLogsRequest(const Libs::JSON::JSONObjectPtr& savedLogs, int64_t id, int32_t divider = 0);

    // The session id list in the custom user data (none when never stored or unreadable).
    static std::optional<std::vector<int64_t>> ReadIdStore();
    static void WriteIdStore(const std::vector<int64_t>& ids);

    LogsSentEvent LogsSent;

private:
    bool active = false;
    int64_t sessionTimeStamp = 0;
    Libs::JSON::JSONArrayPtr cachedLogs;
    bool keepLogsSession = false;
    Engine::LogCallbacks::Listener listener;
};

}  // namespace Pelnor::Tools::Runtime
