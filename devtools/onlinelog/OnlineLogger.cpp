#include "devtools/onlinelog/OnlineLogger.h"

#include <algorithm>
#include <utility>

#include "devtools/console/ConsoleLinks.h"
#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"
#include "services/http/WebRequest.h"
#include "services/userdata/DataSave.h"

namespace Pelnor::Tools::Runtime {

using namespace Libs::JSON;
using InGame::Editor::ConsoleLinks::IsoDateTime;
using Services::CustomUserData::DataSave;
using Services::DevTools::Cache::DataCache;
using Services::DevTools::Cache::TIME_UNIT;

namespace {

std::string RecordKey(int64_t id) {
    return OnlineLogger::cachedLogsKey + std::to_string(id);
}

}  // namespace

const OnlineLoggerSettings& OnlineLoggerSettings::Get() {
    if (auto* loaded = Engine::Resources::Load<OnlineLoggerSettings>(Path)) return *loaded;
    static const OnlineLoggerSettings defaults;
    return defaults;
}

std::optional<std::vector<int64_t>> OnlineLogger::ReadIdStore() {
    if (!DataSave::Exist(idStoreKey)) return std::nullopt;
    try {
        return DataSave::Get<std::vector<int64_t>>(idStoreKey);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[Online Logger] The session list cannot be read: " +
                                  std::string(e.what()));
        return std::nullopt;
    }
}

void OnlineLogger::WriteIdStore(const std::vector<int64_t>& ids) {
    DataSave::Set(idStoreKey, ids);
}

OnlineLogger::OnlineLogger() {
    if (HasInstance() || !InGame::Editor::ConsoleLinks::IsStaff()) return;
    active = true;
    Engine::Debug::Log("Create Logger");
    HandleLogsLimit();
    UploadSavedLogs();
    cachedLogs = std::make_shared<JSONArray>();
    sessionTimeStamp = Platform::Clock::UtcNowMs();
    std::vector<int64_t> ids = ReadIdStore().value_or(std::vector<int64_t>{});
    ids.push_back(sessionTimeStamp);
    WriteIdStore(ids);
    // The engine hands the main-thread listeners the lines of other threads at the next frame;
    // the logger takes the lines as they are written and keeps those of the main thread only.
    // A worker only reads the pointer: the logger is touched and destroyed on the main thread.
    listener = Engine::LogCallbacks::Listener(
        [this](const std::string& logString, const std::string& stackTrace, Engine::EngineLogType type) {
            if (Platform::MainThread::IsMain()) OnLogReceived(logString, stackTrace, type);
        });
    Engine::LogCallbacks::AddThreadedListener(listener);
}

OnlineLogger::~OnlineLogger() {
    // The run ends with its host: the logger stops listening with it.
    if (active) Engine::LogCallbacks::RemoveThreadedListener(listener);
}

void OnlineLogger::InstantiateOnGameStart() {
    if (InGame::Editor::ConsoleLinks::IsStaff()) (void)Instance();
}

std::string OnlineLogger::GetCurrentLogsKey() const {
    return RecordKey(sessionTimeStamp);
}

JSONObjectPtr OnlineLogger::GetCurrentLogsObject() const {
    JSONObjectPtr session;
    return TryGetSavedLogsSession(sessionTimeStamp, session) ? session : nullptr;
}

std::string OnlineLogger::ServiceURL() {
    std::string why;
    const auto base = InGame::Editor::ConsoleLinks::SecureBaseUrl(OnlineLoggerSettings::Get().logApiBaseUrl,
                                                                  "the log API address", why);
    return base ? *base + servicePath : "";
}

void OnlineLogger::OnLogReceived(const std::string& logString, const std::string& stackTrace,
                                 Engine::EngineLogType type) {
    if (type == Engine::EngineLogType::Error || type == Engine::EngineLogType::Exception)
        keepLogsSession = true;
    JSONObjectPtr line(std::make_shared<JSONObject>());
    line["log"] = logString;
    line["deviceId"] = Platform::Device::Identity::DeviceUniqueIdentifier();
    line["deviceName"] = InGame::Editor::ConsoleLinks::DeviceModel();
    line["service"] = Engine::Application::identifier();
    line["date"] = IsoDateTime(Platform::Clock::UtcNowMs());
    line["type"] = "app";
    line["logType"] = Platform::Format::ToLowerAscii(Engine::ToString(type));
    line["stackTrace"] = stackTrace;
    line["env"] = "prod";
    cachedLogs->Add(JSONNodePtr(line));
    JSONObjectPtr record(std::make_shared<JSONObject>());
    record["keepSession"] = keepLogsSession;
    record["sessionId"] = "";
    record["logs"] = JSONNodePtr(cachedLogs);
    // Rewritten at every line: the store takes the frame's last version once, after the frame.
    DataCache::CacheJSONObjectAtFrameEnd(GetCurrentLogsKey(), record, -1, TIME_UNIT::Milliseconds, false);
}

void OnlineLogger::UploadSavedLogs() {
    const auto ids = ReadIdStore();
    if (!ids) return;
    const std::string url = ServiceURL();
    bool told = false;
    for (auto it = ids->rbegin(); it != ids->rend(); ++it) {
        JSONObjectPtr record;
        if (!TryGetSavedLogsSession(*it, record)) {
            RemoveFromIdStore(*it);
            continue;
        }
        if (url.empty()) {
            if (!told)
                Engine::Debug::Log(
                    "[Online Logger] No log API address is set: saved sessions stay on the device.");
            told = true;
            continue;
        }
        JSONNodePtr logs = record["logs"];
        JSONArrayPtr array = !JSONNode::IsNullLike(logs.get()) && logs->IsArray() ? logs.AsArray() : nullptr;
        if (!array) array = std::make_shared<JSONArray>();
        SendLogsRequest(FormatLogsRequest(0, array), *it);
    }
}

void OnlineLogger::HandleLogsLimit() {
    const auto ids = ReadIdStore();
    if (!ids) return;
    std::vector<int64_t> collected;
    for (auto it = ids->rbegin(); it != ids->rend(); ++it) {
        JSONObjectPtr record;
        if (!TryGetSavedLogsSession(*it, record)) {
            RemoveFromIdStore(*it);
            continue;
        }
        JSONNodePtr keep = record["keepSession"];
        if (JSONNode::IsNullLike(keep.get()) || !keep->AsBool()) collected.push_back(*it);
    }
    if (collected.size() <= static_cast<size_t>(savedSessionsLimit)) return;
    std::sort(collected.begin(), collected.end(), std::greater<>());
    for (size_t i = collected.size(); i-- > static_cast<size_t>(savedSessionsLimit);) {
        DataCache::RemoveOne(RecordKey(collected[i]));
        RemoveFromIdStore(collected[i]);
    }
}

void OnlineLogger::RemoveFromIdStore(int64_t id) {
    std::vector<int64_t> ids = ReadIdStore().value_or(std::vector<int64_t>{});
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
    WriteIdStore(ids);
}

bool OnlineLogger::TryGetSavedLogsSession(int64_t timeStamp, JSONObjectPtr& savedSession) {
    savedSession = DataCache::GetJSONObject(RecordKey(timeStamp), false);
    return !JSONNode::IsNullLike(savedSession.get());
}

JSONObjectPtr OnlineLogger::FormatLogsRequest(int64_t /*timeStamp*/, const JSONArrayPtr& savedLogs) {
    JSONObjectPtr request(std::make_shared<JSONObject>());
    request["logs"] = JSONNodePtr(savedLogs);
    return request;
}

void OnlineLogger::SendLogsRequest(const JSONObjectPtr& savedLogs, int64_t id, int32_t /*divider*/) {
    const std::string url = ServiceURL();
    Engine::Ref<OnlineLogger> self(this);
    const int32_t timeout = std::max(1, OnlineLoggerSettings::Get().uploadTimeoutSeconds);
    Services::DevTools::Request::WebRequest::PostRequest(url, savedLogs, timeout)
        .Then([self, savedLogs, id](const JSONNodePtr&) {
            Engine::Debug::Log("[Online Logger] Logs with id " + std::to_string(id) + " sent with success !");
            DataCache::RemoveOne(RecordKey(id));
            RemoveFromIdStore(id);
            if (self && !self->LogsSent.Empty()) self->LogsSent.Invoke(savedLogs, true);
        })
        .Catch([self, savedLogs, id, url](std::exception_ptr error) {
            std::string message;
            try {
                std::rethrow_exception(std::move(error));
            } catch (const std::exception& e) {
                message = e.what();
            } catch (...) {
                message = "unknown error";
            }
            Engine::Debug::LogWarning("[Online Logger] Failed to send log with id " + std::to_string(id) +
                                      " to " + url + " : " + message);
            if (self) self->LogsSent.Invoke(savedLogs, false);
        });
}

}  // namespace Pelnor::Tools::Runtime

ENGINE_START_HOOK(BeforeFirstStage, Pelnor::Tools::Runtime::OnlineLogger::InstantiateOnGameStart);

REFLECT_TYPE(Pelnor::Tools::Runtime::OnlineLoggerSettings, "Pelnor.Tools.Runtime.OnlineLoggerSettings",
             Engine::Asset) {
    field("logApiBaseUrl", &Self::logApiBaseUrl);
    field("uploadTimeoutSeconds", &Self::uploadTimeoutSeconds);
}
