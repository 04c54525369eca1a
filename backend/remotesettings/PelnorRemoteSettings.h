// The remote settings: a JSON configuration the publisher changes without a release. An
// asynchronous service of the services manager. Each update run picks a road from the flags kept
// in the preference store: "no_time" (nothing stored yet) and "invalid_time" (validity over) ask
// the settings server for root + <slug>_android_<env>.json with If-None-Match and the stored entity
// tag; "valid_time" reads the stored copy and sends nothing. A new file is reduced to this
// version's configuration (its "configs" with the diff under the version number applied) and
// stored with its tag; a 304 answer renews the validity only. When nothing valid comes, the
// built-in RemoteSettingsAsset is used. Every run ends with the "remotesettings" analytics event
// and OnInitialized(SUCCESS or FAILURE), also when a step fails unexpectedly.
//
//   auto* remote = ServicesManager::Instance()->GetService<PelnorRemoteSettings>();
//   JSONNodePtr section = remote->GetValue("conversion_value");   // none, with a warning, when absent
//   JSONNodePtr delay = remote->GetValues({"game", "delay"});
//
// The state is shared by every instance and lives as long as the host. Runs never interleave: a
// run started while one is in flight starts once that one has ended. The download is bounded by
// the asset's time-out. Messages go straight to the engine log. Main thread (each await resumes
// there).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/remotesettings/RemoteSettingsAsset.h"
#include "foundation/json/JSON.h"
#include "platform/async/Task.h"
#include "services/cache/DataCacheTime.h"
#include "services/registry/IServiceAsync.h"

namespace Pelnor::RemoteSettings {

class PelnorRemoteSettings : public Pelnor::ServicesManager::IServiceAsync {
public:
    using ServiceStatus = Pelnor::ServicesManager::ServiceStatus;
    using TIME_UNIT = Pelnor::Services::DevTools::Cache::TIME_UNIT;
    using JSONNodePtr = Libs::JSON::JSONNodePtr;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    // Preference keys (plain, never environment-prefixed) and the event's name.
    static inline const std::string REMOTE_SETTINGS = "remoteSettings";
    static inline const std::string REMOTE_SETTINGS_VALID = "remoteSettingsValid";
    static inline const std::string REMOTE_SETTINGS_ETAG = "remoteSettingsETag";
    static inline const std::string REMOTE_SETTINGS_DATA_EXIST = "remoteSettingsDataExist";
    static constexpr std::string_view REMOTE_SETTINGS_KEY = "remotesettings";
    static inline const std::string REMOTE_SETTINGS_V = "remoteSettingsVersion";
    static constexpr std::string_view REMOTE_SETTINGS_REV = "remotesettingsRevision";

    // No settings file is larger.
    static constexpr int64_t MaxFileBytes = int64_t{8} << 20;

    // Clears the shared state (not the preference store).
    PelnorRemoteSettings();
    ~PelnorRemoteSettings() override;
    PelnorRemoteSettings(const PelnorRemoteSettings&) = delete;
    PelnorRemoteSettings& operator=(const PelnorRemoteSettings&) = delete;

    // Starts an update run and returns IN_PROGRESS; a road that needs no answer from the server
    // has raised OnInitialized by then.
    ServiceStatus Init() override;
    // The state of construction; the preference store is untouched.
    void Reset() override;

    // One update run; true when it ended in SUCCESS.
    Platform::Task<bool> UpdateCache();

    // Readers of the merged configuration: none (with a warning) when it is absent or the key
    // is not there. GetValue gives the section itself, not a copy.
    JSONNodePtr GetValue(const std::string& key);
    // The value at a path of keys, walking through objects only.
    JSONNodePtr GetValues(const std::vector<std::string>& keys);
    JSONNodePtr GetData();
    // The complete file as received (or the asset's dataDl).
    JSONNodePtr GetDataDl();
    JSONNodePtr GetGameData();
    // The member "delay" of the section "game" as an int; 1 when there is none.
    int32_t GetDelay();

    // Editor-time hook; nothing to do on the device.
    static void SaveAssetPreProcess(RemoteSettingsAsset* asset, const std::string& data,
                                    const std::string& dataDl, int32_t delay, const std::string& delayType);

    // ---- For the debug panel ---------------------------------------------------------------------
    std::string GetUrl() const;
    std::string GetVersionNumber() const;
    std::string GetETag() const;
    void ResetETag();
    void UpdateDelayToFalse();
    void ResetDataExist();
    // Empties the stored copy and the tag, and clears both flags.
    void ResetAll();
    // Forgets the tag and the validity, then runs an update (fetching the whole file again).
    Platform::Task<void> ForceNewDl();
    // Validity count (0 in the asset stands for 24) and unit of the asset.
    int32_t LoadDelay() const;
    TIME_UNIT LoadDelayType() const;
    // Loads the asset's configuration and file into memory; none (with a warning) when either
    // does not hold a JSON object with members, and then memory is left as it was.
    RemoteSettingsAsset* LoadAsset();
    void SaveDataCache(const std::string& text);
    // Loads the stored copy into memory; a separate tree of it, or none (with a warning).
    JSONObjectPtr LoadDataCache();
    std::string LoadDataCacheStr();

    // Tests: drops the shared state of the current host, as at its start.
    static void ResetForTests();

private:
    struct State;
    struct Answer;
    // How a run ends; a failed download logs its own line.
    enum class Outcome { StoredCopy, Asset, Failure, DownloadFailure };
    static State& St();

    Platform::Task<bool> RunUpdate();
    void UpdateInfos();
    bool DataCacheTimer() const;
    // Steps of the download roads; each stops with false once the service is gone.
    Platform::Task<Outcome> DownloadOrLoadCache();
    Platform::Task<bool> DownloadFile();
    Platform::Task<bool> DownloadAndUpdateJson();
    static bool SetupUrl();
    Platform::Task<bool> SendRequest();
    Platform::Task<std::optional<Answer>> SendCurlRequest(std::string url, std::optional<std::string> tag);
    bool AcceptFile(const Answer& answer);
    JSONObjectPtr UpdateJsonWithVersionDiffs(const std::string& content);
    bool HasReadableStoredCopy() const;
    // Loads the stored copy, else the asset; the outcome of the "valid_time" road and the
    // download's end.
    Outcome LoadStoredCopyOrAsset();
    Outcome LoadAssetOutcome();
    bool Finish(Outcome outcome);
    void SendAnalyticsCenterEvent(bool loadDataCache, bool loadAsset, bool globalSuccess);
    static void SaveAsset(const std::string& data, const std::string& dataDl, int32_t delay,
                          const std::string& delayType);

    // Runs still in flight see through it whether the service is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Pelnor::RemoteSettings
