// The record layer of DataCache: the memory map, the logout lists and the store steps.
#include "services/cache/DataCacheRecords.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Host.h"
#include "engine/log/LogAfterUnlock.h"
#include "engine/prefs/Prefs.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/MainThread.h"

namespace Pelnor::Services::DevTools::Cache {

using namespace Libs::JSON;
using Engine::Prefs;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

struct DataCacheRecords::RemovalList {
    std::vector<std::string> keys;  // plain keys
    bool dirty = false;             // changed since it was last written to the store
};

// Everything the record layer shares between threads, under one lock. The lock is re-entrant
// because a log line written while it is held may reach a listener that uses the cache.
struct DataCacheRecords::RecordState {
    std::recursive_mutex lock;
    // By store key, so one environment's record never answers another's read.
    std::unordered_map<std::string, std::shared_ptr<CachedData>> records;
    std::map<int32_t, RemovalList> removal;  // by environment, loaded on first use
    // Store steps handed to the main thread and not yet run, by store key. Only the step of the
    // latest operation on a key touches the store: it supersedes the earlier ones.
    struct Pending {
        uint64_t generation = 0;
        int32_t queued = 0;
        bool removal = false;  // the latest operation removed the record
    };
    std::unordered_map<std::string, Pending> pending;
    uint64_t nextGeneration = 0;
};

namespace {

using ENVIRONMENT = Cirrane::ENVIRONMENT;

ENVIRONMENT Resolve(std::optional<ENVIRONMENT> environment) {
    return environment ? *environment : Cirrane::CurrentEnvironment();
}

void LogRecordError(const std::string& line) {
    KernixLog::LogError(line);
}

// Holds the record lock; lines to log are written once it is released.
class Session : public Engine::LogAfterUnlock<std::recursive_mutex, std::string> {
public:
    explicit Session(std::recursive_mutex& mutex) : LogAfterUnlock(mutex, &LogRecordError) {}
    std::vector<std::string>& Errors() { return Lines(); }
};

std::string ListText(const std::vector<std::string>& keys) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    for (const auto& key : keys) array->Add(JSONNodePtr(key));
    return array->ToString();
}

}  // namespace

// The record state of the current run: each host starts a fresh one. Any thread reaches it, so
// it is not kept in the host's main-thread storage; it stays after its host for the store steps
// that run late at exit, and a step queued under an earlier host's state finds no pending entry
// of its own in the new one and does nothing. Records cached before the first host existed are
// taken over by it, so their queued store steps still write.
struct DataCacheRecords::CurrentRecords {
    std::mutex lock;
    std::shared_ptr<RecordState> state;
    bool ofAHost = false;  // made by a host's start, not by a use before any host
};

DataCacheRecords::CurrentRecords& DataCacheRecords::Current() {
    static CurrentRecords* current = new CurrentRecords;  // never destroyed: steps may run at exit
    return *current;
}

std::shared_ptr<DataCacheRecords::RecordState> DataCacheRecords::Records() {
    auto& current = Current();
    std::lock_guard guard(current.lock);
    if (!current.state) current.state = std::make_shared<RecordState>();
    return current.state;
}

void DataCacheRecords::StartFreshRecords(bool keepHostless) {
    auto fresh = std::make_shared<RecordState>();
    auto& current = Current();
    std::lock_guard guard(current.lock);
    const bool adopt = keepHostless && current.state && !current.ofAHost;
    current.ofAHost = true;
    if (!adopt) current.state.swap(fresh);
    // The old state goes when its last user lets go, outside this lock.
}

void DataCacheRecords::ResetRecordsForTests() {
    StartFreshRecords(false);
}

const bool DataCacheRecords::freshRecordsPerHost = [] {
    Engine::RegisterHostHook([](Engine::Host& host) {
        StartFreshRecords(true);
        host.AddPhaseHook(Engine::FramePhase::AfterFrame, &FlushStoreSteps);
        host.savingAtQuit += &FlushStoreStepsAtQuit;
    });
    return true;
}();

// ---- Keys and raw storage --------------------------------------------------------------------

bool DataCacheRecords::NeedProdKey(std::string_view key, Environment environment) {
    return Resolve(environment) == ENVIRONMENT::PRODUCTION || key == "WORKSPACE_SETTINGS" || key == "SYMBOLS";
}

std::string DataCacheRecords::GetCacheKey(std::string_view key, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    if (NeedProdKey(key, env)) return std::string(key);
    return Cirrane::ToString(env) + "_" + std::string(key);
}

bool DataCacheRecords::HasDataKey(std::string_view key, Environment environment) {
    const std::string storeKey = GetCacheKey(key, environment);
    // A write still waiting for the frame's end (or the dispatcher) counts as stored already.
    const auto records = Records();
    {
        std::lock_guard guard(records->lock);
        if (auto it = records->pending.find(storeKey); it != records->pending.end())
            return !it->second.removal;
    }
    return Prefs::HasKey(storeKey);
}

std::optional<std::string> DataCacheRecords::GetData(std::string_view key, Environment environment) {
    const std::string storeKey = GetCacheKey(key, environment);
    if (!Prefs::HasKey(storeKey)) return std::nullopt;
    return Prefs::GetString(storeKey);
}

void DataCacheRecords::StoreData(std::string_view key, std::string_view value, Environment environment) {
    Prefs::SetString(GetCacheKey(key, environment), value);
    Prefs::Save();
}

void DataCacheRecords::OldDeleteKey(std::string_view key, Environment environment) {
    Prefs::DeleteKey(GetCacheKey(key, environment));
    Prefs::Save();
}

bool DataCacheRecords::IsRecordEntry(const std::string& storeKey) {
    for (ENVIRONMENT env : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::LOCAL})
        if (storeKey == GetCacheKey(KEY_FOR_KEYS, env)) return true;
    if (!Prefs::HasKey(storeKey)) return false;
    try {
        // Any member of the record form counts, so a record missing some is kept too.
        JSONNodePtr parsed = JSONNode::Parse(Prefs::GetString(storeKey));
        if (parsed == nullptr || !parsed->IsObject() || parsed->IsArray()) return false;
        JSONObjectPtr object = parsed.AsObject();
        return object->Has("data") || object->Has("lifetime") || object->Has("date");
    } catch (const std::exception&) {
        return false;
    }
}

std::thread::id DataCacheRecords::MainThread() {
    return Platform::MainThread::Id();
}

void DataCacheRecords::ExecuteOnMainThread(std::function<void()> action) {
    if (Platform::MainThread::IsMain())
        action();
    else
        Tools::Runtime::MainThreadExecutor::ExecuteInFrame(std::move(action));
}

namespace {
// The store steps of the running frame, in order (main thread only).
std::vector<std::function<void()>>& FrameSteps() {
    static auto* steps = new std::vector<std::function<void()>>;  // steps may run late at exit
    return *steps;
}
}  // namespace

void DataCacheRecords::WriteToStore(std::function<void()> step, StoreWrite when) {
    if (!Platform::MainThread::IsMain()) {
        Tools::Runtime::MainThreadExecutor::ExecuteInFrame(
            [step = std::move(step), when]() mutable { WriteToStore(std::move(step), when); });
        return;
    }
    if (Engine::Host* host = Engine::Host::CurrentOrNull();
        when == StoreWrite::AtFrameEnd && host && host->inFrame()) {
        FrameSteps().push_back(std::move(step));
        return;
    }
    step();
    Prefs::Save();
}

bool DataCacheRecords::RunFrameSteps() {
    bool ran = false;
    // A step may log, and a listener cache again: those steps are taken in the same pass.
    for (std::vector<std::function<void()>> steps; !FrameSteps().empty();) {
        steps.swap(FrameSteps());
        for (auto& step : steps) step();
        steps.clear();
        ran = true;
    }
    return ran;
}

void DataCacheRecords::FlushStoreSteps() {
    // The frame goes on while the file is written.
    if (RunFrameSteps()) Prefs::SaveInBackground();
}

void DataCacheRecords::FlushStoreStepsAtQuit() {
    if (RunFrameSteps()) Prefs::Save();
}

// ---- Logout lists ----------------------------------------------------------------------------

// The environment's list, read from its "key_for_keys" entry on first use. Record lock held.
DataCacheRecords::RemovalList& DataCacheRecords::RemovalListOf(RecordState& state, ENVIRONMENT env,
                                                               std::vector<std::string>& errors) {
    auto [it, added] = state.removal.try_emplace(static_cast<int32_t>(env));
    if (!added) return it->second;
    const std::optional<std::string> text = DataCacheRecords::GetData(DataCacheRecords::KEY_FOR_KEYS, env);
    if (!text || text->empty()) return it->second;
    try {
        JSONNodePtr parsed = JSONNode::Parse(*text);
        if (parsed != nullptr && parsed->IsArray()) {
            for (JSONNodePtr item : parsed.Children()) it->second.keys.push_back(JSONNode::ToText(item));
        } else {
            errors.emplace_back("Error : the logout list is not a JSON array; it starts empty.");
        }
    } catch (const std::exception& e) {
        errors.push_back("Error : " + std::string(e.what()));
    }
    return it->second;
}

void DataCacheRecords::Initialize() {
    const auto records = Records();
    auto& state = *records;
    Session session(state.lock);
    RemovalListOf(state, Cirrane::CurrentEnvironment(), session.Errors());
}

void DataCacheRecords::CheckIfInitialized() {
    Initialize();
}

std::vector<std::string> DataCacheRecords::GetKeysToRemove(Environment environment) {
    const auto records = Records();
    auto& state = *records;
    Session session(state.lock);
    return RemovalListOf(state, Resolve(environment), session.Errors()).keys;
}

// ---- Store -----------------------------------------------------------------------------------

void DataCacheRecords::CacheJSONArray(std::string_view key, const JSONArrayPtr& array, int32_t time,
                                      TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    CacheRecord(key, array, time, timeUnit, keepOnLogout, environment, StoreWrite::Now);
}

void DataCacheRecords::CacheRecord(std::string_view key, const JSONArrayPtr& array, int32_t time,
                                   TIME_UNIT timeUnit, bool keepOnLogout, Environment environment,
                                   StoreWrite when) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    const int64_t lifetime = static_cast<int64_t>(timeUnit) * static_cast<int64_t>(time);
    auto record = std::make_shared<CachedData>(JSONNodePtr(array), lifetime,
                                               static_cast<double>(DataCacheTime::GetTimeStamp()));
    const auto records = Records();
    auto& state = *records;
    uint64_t generation;
    {
        Session session(state.lock);
        RemovalListOf(state, Cirrane::CurrentEnvironment(), session.Errors());
        state.records[storeKey] = record;
        if (!keepOnLogout) {
            auto& list = RemovalListOf(state, env, session.Errors());
            if (std::find(list.keys.begin(), list.keys.end(), key) == list.keys.end()) {
                list.keys.emplace_back(key);
                list.dirty = true;
            }
        }
        auto& pending = state.pending[storeKey];
        pending.generation = generation = ++state.nextGeneration;
        pending.removal = false;
        ++pending.queued;
    }
    auto step = [storeKey, env, record, generation] {
        const auto records = Records();
        auto& state = *records;
        std::string text, listText;
        bool writeList = false;
        {
            Session session(state.lock);
            auto it = state.pending.find(storeKey);
            const bool latest = it != state.pending.end() && it->second.generation == generation;
            if (it != state.pending.end() && --it->second.queued == 0) state.pending.erase(it);
            if (!latest) return;
            text = record->ToJSON()->ToString();
            auto& list = RemovalListOf(state, env, session.Errors());
            if (list.dirty) {
                listText = ListText(list.keys);
                list.dirty = false;
                writeList = true;
            }
        }
        // Saved together (by the caller of the step), so a crash never leaves one without the other.
        Prefs::SetString(storeKey, text);
        if (writeList) Prefs::SetString(GetCacheKey(KEY_FOR_KEYS, env), listText);
    };
    WriteToStore(std::move(step), when);
}

namespace {
// A record's array holding one object.
JSONArrayPtr ArrayOf(const JSONObjectPtr& jsonObj) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    array->Add(JSONNodePtr(jsonObj));
    return array;
}
}  // namespace

void DataCacheRecords::CacheJSONObject(std::string_view key, const JSONObjectPtr& jsonObj, int32_t time,
                                       TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    CacheJSONArray(key, ArrayOf(jsonObj), time, timeUnit, keepOnLogout, environment);
}

void DataCacheRecords::CacheJSONObjectAtFrameEnd(std::string_view key, const JSONObjectPtr& jsonObj,
                                                 int32_t time, TIME_UNIT timeUnit, bool keepOnLogout,
                                                 Environment environment) {
    CacheRecord(key, ArrayOf(jsonObj), time, timeUnit, keepOnLogout, environment, StoreWrite::AtFrameEnd);
}

void DataCacheRecords::CacheValue(std::string_view key, const JSONNodePtr& value, int32_t time,
                                  TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    JSONObjectPtr object(std::make_shared<JSONObject>());
    object["value"] = value;
    CacheJSONObject(key, object, time, timeUnit, keepOnLogout, environment);
}

// ---- Read ------------------------------------------------------------------------------------

JSONArrayPtr DataCacheRecords::GetJSONArray(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                            bool, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    cachedData = nullptr;
    const auto records = Records();
    auto& state = *records;
    std::string failure;
    {
        Session session(state.lock);
        RemovalListOf(state, Cirrane::CurrentEnvironment(), session.Errors());
        if (auto it = state.records.find(storeKey); it != state.records.end()) {
            cachedData = it->second;
            if (!cachedData->IsValid()) return nullptr;
            // A copy, so the caller cannot change the record through it.
            JSONNodePtr copy = JSONNode::Parse(cachedData->Data()->ToString());
            return copy != nullptr && copy->IsArray() ? copy.AsArray() : nullptr;
        }
        // A removal still waiting for the main thread: the stored text is already gone.
        if (auto it = state.pending.find(storeKey); it != state.pending.end() && it->second.removal)
            return nullptr;
        if (!Prefs::HasKey(storeKey)) return nullptr;
        const std::string text = Prefs::GetString(storeKey);
        if (text.empty()) return nullptr;
        try {
            JSONNodePtr parsed = JSONNode::Parse(text);
            if (parsed == nullptr || !parsed->IsObject() || parsed->IsArray())
                throw Platform::FormatException("The stored record is not a JSON object.");
            auto record = std::make_shared<CachedData>(parsed.AsObject());
            state.records[storeKey] = record;
            cachedData = record;
            return record->IsValid() ? record->GetJSONArray() : nullptr;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    KernixLog::LogError("Error : " + failure);
    RemoveOne(key, env);
    return nullptr;
}

JSONArrayPtr DataCacheRecords::GetJSONArray(std::string_view key, bool forceReset, Environment environment) {
    std::shared_ptr<CachedData> cachedData;
    return GetJSONArray(key, cachedData, forceReset, environment);
}

JSONObjectPtr DataCacheRecords::GetJSONObject(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                              bool forceReset, Environment environment) {
    GetJSONArray(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return nullptr;
    JSONArrayPtr array = cachedData->GetJSONArray();
    if (array == nullptr || array->Count() == 0) return nullptr;
    return array[0].AsObject();
}

JSONObjectPtr DataCacheRecords::GetJSONObject(std::string_view key, bool forceReset,
                                              Environment environment) {
    std::shared_ptr<CachedData> cachedData;
    return GetJSONObject(key, cachedData, forceReset, environment);
}

DataCacheRecords::JSONNodePtr DataCacheRecords::GetValue(std::string_view key,
                                                         const JSONNodePtr& defaultValue, bool forceReset,
                                                         Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return defaultValue;
    return object["value"];
}

// ---- Removal ---------------------------------------------------------------------------------

void DataCacheRecords::RemoveOne(std::string_view key, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    const auto records = Records();
    auto& state = *records;
    uint64_t generation;
    {
        Session session(state.lock);
        RemovalListOf(state, Cirrane::CurrentEnvironment(), session.Errors());
        auto pending = state.pending.find(storeKey);
        const bool writeQueued = pending != state.pending.end() && !pending->second.removal;
        // A record only in memory stays; one whose write is still queued goes with its write.
        if (!Prefs::HasKey(storeKey) && !writeQueued) return;
        auto& list = RemovalListOf(state, env, session.Errors());
        for (auto it = list.keys.rbegin(); it != list.keys.rend(); ++it) {
            if (*it == key) {
                list.keys.erase(std::next(it).base());
                break;
            }
        }
        list.dirty = true;
        state.records.erase(storeKey);
        auto& entry = state.pending[storeKey];
        entry.generation = generation = ++state.nextGeneration;
        entry.removal = true;
        ++entry.queued;
    }
    auto step = [storeKey, env, generation] {
        const auto records = Records();
        auto& state = *records;
        std::string listText;
        {
            Session session(state.lock);
            auto it = state.pending.find(storeKey);
            const bool latest = it != state.pending.end() && it->second.generation == generation;
            if (it != state.pending.end() && --it->second.queued == 0) state.pending.erase(it);
            if (!latest) return;  // stored again since: that write wins
            auto& list = RemovalListOf(state, env, session.Errors());
            listText = ListText(list.keys);
            list.dirty = false;
        }
        Prefs::DeleteKey(storeKey);
        Prefs::SetString(GetCacheKey(KEY_FOR_KEYS, env), listText);
    };
    WriteToStore(std::move(step), StoreWrite::Now);
}

void DataCacheRecords::RemoveAll(Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::vector<std::string> keys = GetKeysToRemove(env);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        try {
            RemoveOne(*it, env);
        } catch (const std::exception& e) {
            KernixLog::LogError(e);
        }
    }
}

void DataCacheRecords::ClearLists() {
    const auto records = Records();
    auto& state = *records;
    Session session(state.lock);
    RemovalListOf(state, Cirrane::CurrentEnvironment(), session.Errors());
    state.records.clear();
}

}  // namespace Pelnor::Services::DevTools::Cache
