/*
 * Fetches a JSON settings file over HTTP, keeps a merged copy in the data cache and serves values
 * from memory. UpdateCache lines runs up one behind another, RunUpdate chooses between the stored
 * copy and a request, and Finish turns the outcome into log lines and an analytics event before
 * OnInitialized is raised. The state belongs to the host and not to the service object, so a
 * coroutine that may outlive the service copies the `alive` token and tests it before it uses the
 * service again. The readers serve _jsonContentWithDiffs, whether a download, the stored copy or
 * the asset filled it.
 */
#include "backend/remotesettings/PelnorRemoteSettings.h"

#include <utility>

#include "backend/cloud/ApplicationController.h"
#include "backend/device/HubLinks.h"
#include "backend/device/PelnorerChecker.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpStatus.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::RemoteSettings {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONObject;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::ExternalServices::HubLinks;
using JSONNodePtr = Libs::JSON::JSONNodePtr;
using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

// What a run learns and what the readers serve. The service's constructor and Reset clear it in
// place, so a reference from St() still points at the same object afterwards.
struct PelnorRemoteSettings::State {
    std::string _url;
    std::string _jsonFileName;
    std::string _versionNumber;
    int32_t _buildNumber = 0;
    std::string _os;
    std::string _env;
    std::string _appSlug;
    // The whole file as received, or the asset's dataDl, before any version's diffs are applied.
    JSONObjectPtr _jsonDl = std::make_shared<JSONObject>();
    // What the readers serve: the configs with the diffs of the current version applied. It starts
    // as an empty object, so a reader that comes too early finds no key; it becomes null when the
    // stored text parses to something other than an object.
    JSONObjectPtr _jsonContentWithDiffs = std::make_shared<JSONObject>();
    bool _success = false;
    bool _sameETag = false;
    // Set by DownloadFile when the asset stood in for a failed download; DownloadOrLoadCache reads
    // it to choose the outcome.
    bool _loadAsset = false;
    std::string _failedLoadingReason;
    // The branch RunUpdate took, for the analytics event: "no_time", "valid_time" or
    // "invalid_time".
    std::string _remoteTime;
    // The latest run; a new one waits for it. Kept by a reset, so a run in flight still holds
    // the next one back.
    Platform::Task<bool> running;

    void Clear() {
        // Moved aside first, because assigning a new State would replace the task with an empty
        // one and the next run would start beside the one in flight.
        Platform::Task<bool> keep = std::move(running);
        *this = State();
        running = std::move(keep);
    }
};

// SendCurlRequest makes one only for a success status or a 304; other statuses end as no answer.
struct PelnorRemoteSettings::Answer {
    int status = 0;
    std::optional<std::string> etag;
    std::string body;
};

namespace {

using Engine::Debug::Log;
using Engine::Debug::LogError;
using Engine::Debug::LogWarning;

// A text parsed as a JSON tree: the node (none when the text holds no container), or the
// parser's error.
struct Parsed {
    JSONNodePtr node;
    std::string error;  // the error's full text; empty when it parsed
    bool Failed() const { return !error.empty(); }
};

// Turns the parser's exception into text, so that callers can log it without a try block. There
// are three results: an error, a node, or neither, so callers test Failed() and then the node as
// well.
Parsed Parse(std::string_view text) {
    Parsed parsed;
    try {
        parsed.node = JSONNode::Parse(text);
    } catch (const std::exception& e) {
        parsed.error = Platform::DescribeException(e);
    }
    return parsed;
}

Platform::InvalidCastException NotAnObjectError(const JSONNodePtr& node) {
    const char* what = !node             ? "holds no JSON value"
                       : node->IsArray() ? "is a JSON array"
                                         : "is another JSON value";
    // For the text [1] this reads "The text is a JSON array, not a JSON object."
    return Platform::InvalidCastException(std::string("The text ") + what + ", not a JSON object.");
}

std::string NotAnObject(const JSONNodePtr& node) {
    return Platform::DescribeException(NotAnObjectError(node));
}

// The text as an object; throws the parser's error, or an InvalidCastException for any other
// kind or for no tree.
JSONObjectPtr ParseObject(std::string_view text) {
    JSONNodePtr node = JSONNode::Parse(text);
    if (!node || !node->IsObject()) throw NotAnObjectError(node);
    return node.AsObject();
}

// A missing member and one of another kind both give null, so the caller can refuse them with one
// test.
JSONObjectPtr Member(const JSONObjectPtr& object, const std::string& key) {
    JSONNodePtr node = object[key];
    return node && node->IsObject() ? node.AsObject() : JSONObjectPtr();
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// A tag is sent as it was received, but a line break would end the header.
std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// The file name as one path segment: a slug cannot reach another path or add a query.
std::string EscapeSegment(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // These characters may stand unescaped in a URL path; every other byte, such as a slash, a
        // question mark or a percent sign, is encoded.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first, then the low four: a slash is 0x2F, so the digits 2
            // and 15 give "%2F". The loop variable is unsigned so that bytes above 127 do not give
            // a negative index.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// An empty text means no stored copy, which is also what ResetAll leaves behind.
std::string StoredText() {
    return DataCache::GetObject<std::string>(PelnorRemoteSettings::REMOTE_SETTINGS, std::string());
}

std::string ServerRoot() {
    return RemoteSettingsAsset::Instance()->serverRoot;
}

}  // namespace

PelnorRemoteSettings::State& PelnorRemoteSettings::St() {
    return Engine::HostLocal<State>::Get();
}

PelnorRemoteSettings::PelnorRemoteSettings() {
    // A new service starts without the values of an earlier one, but Clear keeps the running task,
    // so its first run still waits for a run the earlier service left in flight.
    St().Clear();
}

// Coroutines that are still waiting hold copies of the token, so they can see that the service is
// gone without touching it.
PelnorRemoteSettings::~PelnorRemoteSettings() {
    *alive = false;
}

void PelnorRemoteSettings::ResetForTests() {
    // Unlike Clear, this drops the running task too, so the next run does not wait for an earlier
    // one.
    if (auto* state = Engine::HostLocal<State>::Find()) *state = State();
}

// The task is dropped because the result is told through OnInitialized. With a valid stored copy
// nothing has to be waited for, so the event can be raised before Init returns.
PelnorRemoteSettings::ServiceStatus PelnorRemoteSettings::Init() {
    (void)UpdateCache();
    return ServiceStatus::IN_PROGRESS;
}

void PelnorRemoteSettings::Reset() {
    // Only memory is cleared; the entries in the data cache stay, and the next run can load the
    // stored copy again.
    St().Clear();
}

// ---- Update run ---------------------------------------------------------------------------------

Platform::Task<bool> PelnorRemoteSettings::UpdateCache() {
    // Copied before the first wait, since afterwards the service, and with it the member, may be
    // gone.
    auto token = alive;
    Platform::TaskCompletionSource<bool> done;
    // Each call puts its own task into the slot and waits for the one it took out, so the runs
    // form a queue: while A is fetching, B waits for A and C waits for B.
    Platform::Task<bool> previous = std::exchange(St().running, done.GetTask());
    if (previous && !previous.IsCompleted()) {
        try {
            co_await previous;
        } catch (...) {
            // that run's error was its caller's
        }
        if (!*token) {
            // The run behind this one waits for this slot, also when this service is gone.
            done.TrySetResult(false);
            co_return false;
        }
    }
    bool result = false;
    try {
        result = co_await RunUpdate();
    } catch (...) {
        // The run waiting behind this one only needs to know that it ended, so it gets false,
        // while the error itself goes to this run's caller.
        done.TrySetResult(false);
        throw;
    }
    // Completed only after RunUpdate has raised OnInitialized, so a listener that starts another
    // update is queued behind this run.
    done.TrySetResult(result);
    co_return result;
}

Platform::Task<bool> PelnorRemoteSettings::RunUpdate() {
    auto token = alive;
    Outcome outcome = Outcome::Failure;
    std::string unexpected;
    try {
        // Each run reports its own failure, never one left by an earlier run.
        St()._failedLoadingReason.clear();
        UpdateInfos();
        // Whether a copy exists is asked before whether it is still valid. Without a copy, or with
        // an expired one, a request is made; with a valid one the run needs no network.
        if (!DataCache::GetBool(REMOTE_SETTINGS_DATA_EXIST, false)) {
            St()._remoteTime = "no_time";
            outcome = co_await DownloadOrLoadCache();
        } else if (DataCacheTimer()) {
            St()._remoteTime = "valid_time";
            outcome = LoadStoredCopyOrAsset();
        } else {
            St()._remoteTime = "invalid_time";
            outcome = co_await DownloadOrLoadCache();
        }
    } catch (const std::exception& e) {
        unexpected = Platform::DescribeException(e);
    } catch (...) {
        unexpected = Platform::DescribeException(std::current_exception());
    }
    // Tested before anything is reported: Finish and the event belong to the service, so a run
    // that outlived it ends silently.
    if (!*token) co_return false;
    if (!unexpected.empty()) {
        LogError("Remote Settings: the update failed: " + unexpected);
        outcome = Outcome::Failure;
    }
    const bool success = Finish(outcome);
    // Raised for any run that gets this far, including those started through UpdateCache or
    // ForceNewDl and not only the one from Init.
    OnInitialized.Invoke(this, success ? ServiceStatus::SUCCESS : ServiceStatus::FAILURE);
    co_return success;
}

// Maps the outcome to the event's flags. A fresh download counts as StoredCopy, because it is read
// back from the store, and both failures send all flags false.
bool PelnorRemoteSettings::Finish(Outcome outcome) {
    switch (outcome) {
        case Outcome::StoredCopy:
            SendAnalyticsCenterEvent(true, false, true);
            return true;
        case Outcome::Asset:
            Log("Remote Settings: failed to load data from data cache. Backup on asset");
            SendAnalyticsCenterEvent(false, true, true);
            return true;
        case Outcome::DownloadFailure:
            LogError("Remote Settings: failed to load data from data cache & asset.");
            break;
        case Outcome::Failure:
            LogError("Remote Settings: failed to load data from data cache & asset");
            break;
    }
    SendAnalyticsCenterEvent(false, false, false);
    return false;
}

void PelnorRemoteSettings::UpdateInfos() {
    State& s = St();
    // Without a selected application, or with an empty slug, the earlier value stays. If no run
    // has found a slug yet, SetupUrl fails and the run falls back on the asset.
    if (auto app = Services::Cirrane::ApplicationController::GetSelectedApplication()) {
        s._versionNumber = app->VersionNumber;
        s._buildNumber = app->BuildNumber;
        if (!app->Slug.empty()) s._appSlug = app->Slug;
    }
    s._os = "android";
    // The environment becomes part of the file name, so staff builds and shipped builds read
    // different files.
    s._env = Services::ExternalServices::PelnorerChecker::PelnorerChecker::IsPelnorer("") ? "dev" : "prod";
}

bool PelnorRemoteSettings::DataCacheTimer() const {
    // The entry is written with a lifetime of LoadDelay when a file is accepted or confirmed by a
    // 304; once it has run out, or was never set, the answer is false.
    return DataCache::GetTemporaryBool(REMOTE_SETTINGS_VALID, false);
}

PelnorRemoteSettings::Outcome PelnorRemoteSettings::LoadStoredCopyOrAsset() {
    if (LoadDataCache()) return Outcome::StoredCopy;
    return LoadAssetOutcome();
}

PelnorRemoteSettings::Outcome PelnorRemoteSettings::LoadAssetOutcome() {
    return LoadAsset() ? Outcome::Asset : Outcome::Failure;
}

Platform::Task<PelnorRemoteSettings::Outcome> PelnorRemoteSettings::DownloadOrLoadCache() {
    auto token = alive;
    // True also when the asset replaced a failed download; _loadAsset tells the two apart below.
    const bool downloaded = co_await DownloadFile();
    if (!*token) co_return Outcome::Failure;
    if (!downloaded) co_return Outcome::DownloadFailure;
    // A new file is read back from the store before it is reported; a 304 uses the stored copy.
    if (St()._loadAsset) co_return LoadAssetOutcome();
    co_return LoadStoredCopyOrAsset();
}

Platform::Task<bool> PelnorRemoteSettings::DownloadFile() {
    auto token = alive;
    const bool downloaded = co_await DownloadAndUpdateJson();
    if (!*token) co_return false;
    State& s = St();
    if (downloaded) {
        s._loadAsset = false;
        co_return true;
    }
    // After a failed download the asset is used, even when an older stored copy exists, and the
    // step still counts as a success.
    RemoteSettingsAsset* asset = LoadAsset();
    if (asset && !asset->data.empty()) {
        s._loadAsset = true;
        co_return true;
    }
    // Appended to the reason the download left, so the event carries both, as in "no response from
    // request no asset data".
    s._failedLoadingReason += " no asset data";
    s._loadAsset = false;
    co_return false;
}

bool PelnorRemoteSettings::SetupUrl() {
    State& s = St();
    // Set before the slug is checked, so the caller's warning can show the server root even when
    // no file name can be built.
    s._url = ServerRoot();
    if (s._appSlug.empty()) {
        s._failedLoadingReason = "incorrect appSlug (url):";
        return false;
    }
    // The slug "duel" in a shipped build gives "duel_android_prod.json". The name is joined to the
    // root with no separator, so the root has to bring its own final slash.
    s._jsonFileName = s._appSlug + "_" + s._os + "_" + s._env + ".json";
    s._url += EscapeSegment(s._jsonFileName);
    return true;
}

Platform::Task<bool> PelnorRemoteSettings::DownloadAndUpdateJson() {
    auto token = alive;
    if (!SetupUrl()) {
        LogWarning("Remote Settings: incorrect url: " + St()._url + ": no data saving");
        St()._success = false;
        co_return false;
    }
    const bool success = co_await SendRequest();
    if (!*token) co_return false;
    St()._success = success;
    co_return success;
}

Platform::Task<bool> PelnorRemoteSettings::SendRequest() {
    auto token = alive;
    std::optional<Answer> answer;
    // The shared ending when there is no file to judge: no server address, a failed request, or a
    // second 304. It replaces any earlier failure reason.
    auto noAnswer = [] {
        LogWarning(
            "Remote Settings: invalid HTTP response from request: no data saving (ex: connection issue, invalid json url: " +
            St()._url +
            " check appname, dev/prod environment, ios/android os). Check if the file exists or if the project device is correct.");
        St()._failedLoadingReason = "no response from request";
        return false;
    };
    if (ServerRoot().empty()) {
        LogWarning("Remote Settings: the settings server address is not configured: no request sent");
        co_return noAnswer();
    }
    // The stored tag lets the server answer 304 instead of sending the file again.
    answer = co_await SendCurlRequest(St()._url, DataCache::GetString(REMOTE_SETTINGS_ETAG, ""));
    if (!*token) co_return false;
    if (answer && answer->status == 304) {
        // A 304 carries no file, so it is only worth something when the stored copy can be read.
        // The copy then stays as it is and its validity starts anew.
        if (HasReadableStoredCopy()) {
            St()._sameETag = true;
            DataCache::SetBool(REMOTE_SETTINGS_VALID, true, LoadDelay(), LoadDelayType());
            DataCache::Save();
            co_return true;
        }
        // The server holds what we lack: without a copy to confirm, ask for the whole file.
        LogWarning(
            "Remote Settings: the file is not modified but the stored copy is missing or unreadable: fetching it again");
        // Cleared in the cache as well, so that if the second request fails, the next run does not
        // send a tag that has no copy behind it.
        DataCache::SetString(REMOTE_SETTINGS_ETAG, "");
        // No tag at all leaves the header out, so the server has nothing to compare and is asked
        // for the whole file.
        answer = co_await SendCurlRequest(St()._url, std::nullopt);
        if (!*token) co_return false;
        // A 304 to a request without a tag brings no file either, so it is treated as no answer.
        if (answer && answer->status == 304) answer.reset();
    }
    if (!answer) co_return noAnswer();
    St()._sameETag = false;
    co_return AcceptFile(*answer);
}

// The arguments are taken by value so that they live in the coroutine's frame across the wait. A
// std::exception, an error status included, ends as a warning and an empty result, so the caller
// needs no try block.
Platform::Task<std::optional<PelnorRemoteSettings::Answer>> PelnorRemoteSettings::SendCurlRequest(
    std::string url, std::optional<std::string> tag) {
    // Filled only once a response has arrived, so both are empty in the warning when the
    // connection itself failed.
    std::string statusText;
    std::string reasonPhrase;
    try {
        Platform::HttpClient client =
            Platform::HttpClient::Bounded(RemoteSettingsAsset::Instance()->RequestTimeoutMs(), MaxFileBytes);
        Platform::HttpRequestMessage get("GET", url);
        // Sent even when empty (an empty header), as the first request of a device does.
        if (tag) get.Headers().TryAddWithoutValidation("If-None-Match", WithoutLineBreaks(*tag));
        Platform::HttpResponseMessage response = co_await client.SendAsync(std::move(get));
        statusText = Platform::HttpStatus::Name(response.StatusCode());
        reasonPhrase = response.ReasonPhrase();
        // A 304 is outside the success range and would throw here, though SendRequest needs it as
        // an answer.
        if (response.StatusCode() != 304) response.EnsureSuccessStatusCode();
        co_return Answer{response.StatusCode(), response.Headers().ETag(), response.Content().ReadAsString()};
    } catch (const std::exception& e) {
        LogWarning("Remote Settings: exception when sending HTTP request: " + Platform::DescribeException(e) +
                   " error: " + "status code: " + statusText + ", reason phrase: " + reasonPhrase);
    }
    co_return std::nullopt;
}

// Judges the whole file first and commits it afterwards. Each refusal returns before memory or
// cache is written, apart from the failure reason, so a bad file leaves the previous settings in
// use.
bool PelnorRemoteSettings::AcceptFile(const Answer& answer) {
    State& s = St();
    if (answer.body.empty()) {
        LogWarning("Remote Settings: received content is empty: no data saving");
        s._failedLoadingReason = "empty received json";
        return false;
    }
    // Nothing in memory changes until the file is accepted whole.
    JSONObjectPtr file;
    try {
        // Parsed here to keep the file itself; the `configs` part is checked as well, and the
        // diffs are checked by UpdateJsonWithVersionDiffs.
        file = ParseObject(answer.body);
        (void)ParseObject(JSONNode::ToText(file["configs"]));
    } catch (const std::exception& e) {
        LogWarning("Remote Settings: invalid json parsing: " + Platform::DescribeException(e) +
                   " no data saving");
        s._failedLoadingReason = "invalid json parsing";
        return false;
    }
    JSONObjectPtr merged = UpdateJsonWithVersionDiffs(answer.body);
    // The failure reason was already set where the diffs were read.
    if (!merged) {
        LogWarning("Remote Settings: empty JSONObject after updating diffs: no data saving");
        return false;
    }
    s._jsonDl = file;
    s._jsonContentWithDiffs = merged;
    // The tag, the copy and its version are committed together, so a store that survives a crash
    // never pairs one file's tag with another file's copy.
    DataCache::SetString(REMOTE_SETTINGS_ETAG, answer.etag.value_or(""));
    // The lifetime of the validity entry begins now, so runs within the delay load the copy
    // without a request.
    DataCache::SetBool(REMOTE_SETTINGS_VALID, true, LoadDelay(), LoadDelayType());
    if (file->Has("v")) DataCache::SetString(REMOTE_SETTINGS_V, JSONNode::ToText(file["v"]));
    if (file->Has("rev")) DataCache::SetString(REMOTE_SETTINGS_REV, JSONNode::ToText(file["rev"]));
    // The merged result is stored and not the received file, so LoadDataCache gets values with the
    // diffs already applied.
    SaveDataCache(merged->ToString());
    DataCache::SetBool(REMOTE_SETTINGS_DATA_EXIST, true);
    DataCache::Save();
    return true;
}

// Gives the file's configs with the current version's sections put in. With configs
// {"game":{"delay":5,"x":1}} and diffs {"1.2":{"game":{"delay":9}}}, version 1.2 gets
// {"game":{"delay":9}}, without x; a version that the diffs do not name gets the configs
// unchanged.
JSONObjectPtr PelnorRemoteSettings::UpdateJsonWithVersionDiffs(const std::string& content) {
    try {
        JSONNodePtr root = JSONNode::Parse(content);
        JSONObjectPtr configs = ParseObject(JSONNode::ToText(root["configs"]));
        // Diffs that do not parse to an object throw, which refuses the whole file even if no diff
        // applies to this version.
        JSONObjectPtr diffs = ParseObject(JSONNode::ToText(root["diffs"]));
        const std::string& version = St()._versionNumber;
        if (!diffs->Has(version)) return configs;
        JSONObjectPtr diff = Member(diffs, version);
        if (!diff)
            throw Platform::InvalidCastException("The diff of version " + version + " is not a JSON object.");
        for (const auto& [section, values] : *diff) {
            // A bad section refuses the file even when earlier sections were already replaced;
            // those changes were made to a local tree that is dropped with it.
            if (!values || !values->IsObject())
                throw Platform::InvalidCastException("The diff of section " + section +
                                                     " is not a JSON object.");
            // A section named in the diff is replaced where it stands, not merged.
            JSONObjectPtr replaced = std::make_shared<JSONObject>();
            for (const auto& [key, value] : *values.AsObject()) replaced[key] = value;
            configs[section] = JSONNodePtr(replaced);
        }
        return configs;
    } catch (const std::exception& e) {
        LogWarning("Remote Settings: invalid json parsing: " + Platform::DescribeException(e) +
                   " no data saving");
        St()._failedLoadingReason = "invalid json parsing (diffs)";
        return nullptr;
    }
}

// Looks at the stored text without changing what the readers see, unlike LoadDataCache, which puts
// the parsed tree into memory.
bool PelnorRemoteSettings::HasReadableStoredCopy() const {
    const std::string text = StoredText();
    if (text.empty()) return false;
    const Parsed parsed = Parse(text);
    return !parsed.Failed() && parsed.node && parsed.node->IsObject();
}

// ---- Stored copy, asset and validity ----------------------------------------------------------

void PelnorRemoteSettings::SaveDataCache(const std::string& text) {
    DataCache::SetObject<std::string>(REMOTE_SETTINGS, text);
}

// Fills the readers' tree as a side effect; the result tells whether the copy can be used. An
// empty text or a parser error leaves the earlier tree in place.
JSONObjectPtr PelnorRemoteSettings::LoadDataCache() {
    const std::string text = StoredText();
    if (text.empty()) {
        LogWarning("Remote settings: empty json data from data cache");
        return nullptr;
    }
    State& s = St();
    const Parsed parsed = Parse(text);
    std::string error = parsed.error;
    if (!parsed.Failed()) {
        if (parsed.node && parsed.node->IsObject()) {
            s._jsonContentWithDiffs = parsed.node.AsObject();
            // The text is parsed a second time for the caller, so changing the returned object
            // does not change the tree the readers use.
            if (s._jsonContentWithDiffs->Count() > 0) return JSONNode::Parse(text).AsObject();
            LogWarning("Remote settings: empty json data from data cache when parsing");
            return nullptr;
        }
        // Null makes the readers report that there is no data, instead of serving values from an
        // earlier load.
        s._jsonContentWithDiffs = nullptr;
        error = NotAnObject(parsed.node);
    }
    LogWarning("Remote Settings: invalid parsing for complete json when loading from data cache" + error);
    return nullptr;
}

std::string PelnorRemoteSettings::LoadDataCacheStr() {
    // Goes through the full load, so memory is refreshed too, and gives the text only when it
    // holds an object with at least one member.
    return LoadDataCache() ? StoredText() : std::string();
}

RemoteSettingsAsset* PelnorRemoteSettings::LoadAsset() {
    RemoteSettingsAsset* asset = RemoteSettingsAsset::Instance();
    // Both texts are read before either is taken, so a bad file text leaves no half of the asset
    // in memory.
    auto read = [](const std::string& text, const char* empty, const char* invalid) -> JSONObjectPtr {
        const Parsed parsed = Parse(text);
        if (!parsed.Failed() && parsed.node && parsed.node->IsObject()) {
            // An object without members counts as a failed load, as it does for the stored copy.
            if (parsed.node->Count() > 0) return parsed.node.AsObject();
            LogWarning(empty);
            return nullptr;
        }
        LogWarning(std::string(invalid) + (parsed.Failed() ? parsed.error : NotAnObject(parsed.node)));
        return nullptr;
    };
    // `data` holds the configs with the diffs applied, and `dataDl` below the whole file. Both
    // have to load; if either fails, memory keeps what it had.
    JSONObjectPtr data =
        read(asset->data, "Remote Settings: Failed to load asset. Empty json with local version diffs.",
             "Remote Settings: Failed to load asset. Invalid parsing for json with local version diffs. ");
    if (!data) return nullptr;
    JSONObjectPtr dataDl = read(asset->dataDl, "Remote Settings: Failed to load asset. Empty final json.",
                                "Remote Settings: Failed to load asset. Invalid parsing for complete json. ");
    if (!dataDl) return nullptr;
    State& s = St();
    s._jsonContentWithDiffs = data;
    s._jsonDl = dataDl;
    return asset;
}

int32_t PelnorRemoteSettings::LoadDelay() const {
    const int32_t delay = RemoteSettingsAsset::Instance()->delay;
    // Zero stands for "not set" and gives 24, which is a day in the default unit; other values are
    // used as they are.
    return delay == 0 ? 24 : delay;
}

PelnorRemoteSettings::TIME_UNIT PelnorRemoteSettings::LoadDelayType() const {
    const std::string& type = RemoteSettingsAsset::Instance()->delayType;
    // The comparison is exact and anything unknown means days, so a delay of 24 with the type
    // "hours" in lower case lasts 24 days.
    if (type.empty() || type == "Hours") return TIME_UNIT::Hours;
    if (type == "Seconds") return TIME_UNIT::Seconds;
    if (type == "Minutes") return TIME_UNIT::Minutes;
    return TIME_UNIT::Days;
}

// ---- Analytics event ------------------------------------------------------------------------------

void PelnorRemoteSettings::SendAnalyticsCenterEvent(bool loadDataCache, bool loadAsset, bool globalSuccess) {
    State& s = St();
    std::string v, rev;
    // For the stored copy the version texts come from the cache, because a run that sent no
    // request may not have the received file in memory. For the asset they come from that file,
    // and after a failure both stay empty.
    if (loadDataCache) {
        v = DataCache::GetString(REMOTE_SETTINGS_V, "");
        rev = DataCache::GetString(REMOTE_SETTINGS_REV, "");
    }
    if (loadAsset && s._jsonDl) {
        if (s._jsonDl->Has("v")) v = JSONNode::ToText(s._jsonDl["v"]);
        if (s._jsonDl->Has("rev")) rev = JSONNode::ToText(s._jsonDl["rev"]);
    }
    HubLinks& hub = HubLinks::Current();
    bool hasHub = false;
    // Asking for the hub can throw. It is caught here so that a problem with analytics does not
    // turn a successful load into a failed run.
    try {
        hasHub = hub.HasHub();
    } catch (const std::exception& e) {
        LogWarning("Remote Settings: failed to init analytics center. " + Platform::DescribeException(e));
        return;
    }
    if (!hasHub) {
        LogWarning("Remote Settings: failed to init analytics center");
        return;
    }
    using Platform::Value;
    HubLinks::Parameters parameters;
    parameters["remote_time"] = Value::From(s._remoteTime);
    parameters["remote_same_file_to_dl"] = Value::From(s._sameETag);
    parameters["remote_load_data_cache"] = Value::From(loadDataCache);
    parameters["remote_load_asset"] = Value::From(loadAsset);
    parameters["remote_load_success"] = Value::From(globalSuccess);
    // Can be filled on a successful run as well: when the asset replaced a failed download, it
    // tells why the download failed.
    parameters["remote_data_cache_reason"] = Value::From(s._failedLoadingReason);
    parameters["remote_build_nb"] = Value::From(std::to_string(s._buildNumber));
    parameters["remote_env"] = Value::From(s._env);
    parameters["remote_json_v"] = Value::From(v);
    parameters["remote_json_rev"] = Value::From(rev);
    try {
        hub.SendGamePlayEvent(std::string(REMOTE_SETTINGS_KEY), 1.0f, parameters);
    } catch (const std::exception& e) {
        LogWarning("Remote Settings: failed to send the analytics event. " + Platform::DescribeException(e));
    }
}

// ---- Readers -----------------------------------------------------------------------------------

JSONNodePtr PelnorRemoteSettings::GetValue(const std::string& key) {
    const JSONObjectPtr& data = St()._jsonContentWithDiffs;
    if (!data) {
        LogWarning("Remote settings: data is empty");
        return nullptr;
    }
    // Only top-level keys are looked up here, so a dotted path is not split; GetValues walks into
    // nested sections.
    if (key.empty() || !data->Has(key)) {
        LogWarning("Invalid param in RemoteSettings.GetValue(param): " + Quoted(key));
        return nullptr;
    }
    return JSONNodePtr(data[key]);
}

// Walks one key per level: for {"game":{"delay":5}} the keys "game", "delay" give the node 5. An
// unknown or empty key on the way ends the walk with a warning and null.
JSONNodePtr PelnorRemoteSettings::GetValues(const std::vector<std::string>& keys) {
    const JSONObjectPtr& data = St()._jsonContentWithDiffs;
    if (!data) {
        LogWarning("Remote settings: data is empty");
        return nullptr;
    }
    if (keys.empty()) {
        LogWarning("Remote Settings: empty params in RemoteSettings.GetValues(params)");
        return nullptr;
    }
    auto invalid = [](const std::string& key) {
        LogWarning("Remote Settings: invalid params in RemoteSettings.GetValues(params): " + Quoted(key));
        return JSONNodePtr();
    };
    // The first key is tested here before GetValue would do it, so the warning names this method.
    if (keys.front().empty() || !data->Has(keys.front())) return invalid(keys.front());
    JSONNodePtr cur = GetValue(keys.front());
    // Membership is asked of the value's text parsed again, so a section written as the JSON
    // text of an object is walked like the object.
    JSONNodePtr probe = cur;
    for (size_t i = 1; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        // The probe is null after a plain value, since its text holds no container, so a further
        // key below something like 5 is reported as invalid.
        if (key.empty() || !probe || !probe->IsObject() || !probe.AsObject()->Has(key)) return invalid(key);
        cur = JSONNodePtr(cur[key]);
        if (cur == nullptr) return invalid(key);
        const Parsed parsed = Parse(JSONNode::ToText(cur));
        // This runs for the last key as well, so a path of two or more keys that ends at an array
        // gives null with an error.
        if (parsed.Failed() || (parsed.node && parsed.node->IsArray())) {
            LogError("Remote Settings: invalid json parsing: " +
                     (parsed.Failed() ? parsed.error : NotAnObject(parsed.node)));
            return nullptr;
        }
        probe = parsed.node;
    }
    return cur;
}

JSONNodePtr PelnorRemoteSettings::GetData() {
    const JSONObjectPtr& data = St()._jsonContentWithDiffs;
    if (!data) {
        LogWarning("Remote settings: data is empty");
        return nullptr;
    }
    return JSONNodePtr(data);
}

// Only an accepted download or the asset fills this. After a run that just loaded the stored copy
// it still holds what was there before, at first an empty object.
JSONNodePtr PelnorRemoteSettings::GetDataDl() {
    const JSONObjectPtr& file = St()._jsonDl;
    if (!file) {
        LogWarning("Remote settings: data downloaded is empty");
        return nullptr;
    }
    return JSONNodePtr(file);
}

JSONNodePtr PelnorRemoteSettings::GetGameData() {
    return GetValue("game");
}

// Reads "delay" from the "game" section of the settings, with 1 whenever the section or the key is
// missing or unreadable. It is separate from LoadDelay, which takes the validity time from the
// asset.
int32_t PelnorRemoteSettings::GetDelay() {
    const JSONObjectPtr& data = St()._jsonContentWithDiffs;
    if (!data || !data->Has("game")) return 1;
    // Going through the text lets a section that is written as JSON text be read like an object.
    const Parsed parsed = Parse(JSONNode::ToText(data["game"]));
    if (parsed.Failed() || (parsed.node && parsed.node->IsArray())) {
        LogWarning("Remote Settings: invalid param in RemoteSettings.GetValues(\"game\", \"delay\") :" +
                   (parsed.Failed() ? parsed.error : NotAnObject(parsed.node)));
        return 1;
    }
    if (!parsed.node) return 1;
    JSONObjectPtr game = parsed.node.AsObject();
    return game->Has("delay") ? JSONNode::ToInt(game["delay"]) : 1;
}

// ---- Debug panel --------------------------------------------------------------------------------

std::string PelnorRemoteSettings::GetUrl() const {
    return St()._url;
}

std::string PelnorRemoteSettings::GetVersionNumber() const {
    return St()._versionNumber;
}

std::string PelnorRemoteSettings::GetETag() const {
    return DataCache::GetString(REMOTE_SETTINGS_ETAG, "");
}

// Takes effect with the next request; while the validity entry still holds, a run sends none.
void PelnorRemoteSettings::ResetETag() {
    DataCache::SetString(REMOTE_SETTINGS_ETAG, "");
}

// The next run sends a request, but the tag stays, so the server may still answer 304 and the
// stored copy is used.
void PelnorRemoteSettings::UpdateDelayToFalse() {
    DataCache::SetBool(REMOTE_SETTINGS_VALID, false);
}

// The next run sends a request whatever the validity entry says; the copy itself and its tag are
// left alone.
void PelnorRemoteSettings::ResetDataExist() {
    DataCache::SetBool(REMOTE_SETTINGS_DATA_EXIST, false);
}

// Clears the entries that steer a run, but not the values in memory, so the readers go on serving
// them until a later run replaces them.
void PelnorRemoteSettings::ResetAll() {
    SaveDataCache("");
    DataCache::SetString(REMOTE_SETTINGS_ETAG, "");
    DataCache::SetBool(REMOTE_SETTINGS_VALID, false);
    DataCache::SetBool(REMOTE_SETTINGS_DATA_EXIST, false);
}

Platform::Task<void> PelnorRemoteSettings::ForceNewDl() {
    auto token = alive;
    // The entries are reset between runs, never under one that is still fetching.
    for (Platform::Task<bool> running = St().running; running && !running.IsCompleted();
         running = St().running) {
        try {
            co_await running;
        } catch (...) {
            // that run's error was its caller's
        }
        if (!*token) co_return;
    }
    // Both entries have to go: a valid copy would end the run without a request, and a tag could
    // bring a 304 instead of the file. Nothing is awaited between the loop and UpdateCache taking
    // its place in the queue, so no other run gets in between.
    DataCache::SetString(REMOTE_SETTINGS_ETAG, "");
    DataCache::SetBool(REMOTE_SETTINGS_VALID, false);
    co_await UpdateCache();
}

void PelnorRemoteSettings::SaveAssetPreProcess(RemoteSettingsAsset*, const std::string&, const std::string&,
                                               int32_t, const std::string&) {}

void PelnorRemoteSettings::SaveAsset(const std::string&, const std::string&, int32_t, const std::string&) {}

}  // namespace Pelnor::RemoteSettings

REFLECT_TYPE(Pelnor::RemoteSettings::PelnorRemoteSettings, "Pelnor.RemoteSettings.PelnorRemoteSettings",
             Pelnor::ServicesManager::IServiceAsync) {}
