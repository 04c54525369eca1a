// The record layer of DataCache: the memory map, the logout lists and the store steps.
#include <map>

#include "engine/prefs/Prefs.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/MainThread.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Services::DevTools::Cache {

using namespace Libs::JSON;
using Cirrane::WorkspaceSettings;
using Engine::Prefs;
using Pelnor::Services::UI::ZenthicConsole::KernixLog;

// Everything the record layer shares between threads, under one lock. The lock is re-entrant
// because a log line written while it is held may reach a listener that uses the cache.
struct DataCache::RemovalList {
    std::vector<std::string> keys;  // plain keys
    bool dirty = false;             // changed since it was last written to the store
};

struct DataCache::RecordState {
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

using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;

ENVIRONMENT Resolve(std::optional<ENVIRONMENT> environment) {
    return environment ? *environment : WorkspaceSettings::GetEnvironment();
}

// Holds the record lock; lines to log are written once it is released.
class Session {
public:
    explicit Session(std::recursive_mutex& mutex) : guard(mutex) {}
    ~Session() {
        guard.unlock();
        for (const auto& line : errors) KernixLog::LogError(line);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    std::vector<std::string>& Errors() { return errors; }

private:
    std::unique_lock<std::recursive_mutex> guard;
    std::vector<std::string> errors;
};

std::string ListText(const std::vector<std::string>& keys) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    for (const auto& key : keys) array->Add(JSONNodePtr(key));
    return array->ToString();
}

}  // namespace

DataCache::RecordState& DataCache::Records() {
    static RecordState* state = new RecordState;  // never destroyed: steps may run late at exit
    return *state;
}

void DataCache::ResetRecordsForTests() {
    auto& state = Records();
    std::lock_guard guard(state.lock);
    state.records.clear();
    state.removal.clear();
    state.pending.clear();
}

// ---- Keys and raw storage --------------------------------------------------------------------

bool DataCache::NeedProdKey(std::string_view key, Environment environment) {
    return Resolve(environment) == ENVIRONMENT::PRODUCTION || key == WorkspaceSettings::CACHE_KEY ||
           key == "SYMBOLS";
}

std::string DataCache::GetCacheKey(std::string_view key, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    if (NeedProdKey(key, env)) return std::string(key);
    return Cirrane::ToString(env) + "_" + std::string(key);
}

bool DataCache::HasDataKey(std::string_view key, Environment environment) {
    return Prefs::HasKey(GetCacheKey(key, environment));
}

std::optional<std::string> DataCache::GetData(std::string_view key, Environment environment) {
    const std::string storeKey = GetCacheKey(key, environment);
    if (!Prefs::HasKey(storeKey)) return std::nullopt;
    return Prefs::GetString(storeKey);
}

void DataCache::StoreData(std::string_view key, std::string_view value, Environment environment) {
    Prefs::SetString(GetCacheKey(key, environment), value);
    Prefs::Save();
}

void DataCache::OldDeleteKey(std::string_view key, Environment environment) {
    Prefs::DeleteKey(GetCacheKey(key, environment));
    Prefs::Save();
}

bool DataCache::IsRecordEntry(const std::string& storeKey) {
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

void DataCache::ExecuteOnMainThread(std::function<void()> action) {
    if (Platform::MainThread::IsMain())
        action();
    else
        Tools::Runtime::MainThreadExecutor::ExecuteInFrame(std::move(action));
}

// ---- Logout lists ----------------------------------------------------------------------------

// The environment's list, read from its "key_for_keys" entry on first use. Record lock held.
DataCache::RemovalList& DataCache::RemovalListOf(RecordState& state, ENVIRONMENT env,
                                                 std::vector<std::string>& errors) {
    auto [it, added] = state.removal.try_emplace(static_cast<int32_t>(env));
    if (!added) return it->second;
    const std::optional<std::string> text = DataCache::GetData(DataCache::KEY_FOR_KEYS, env);
    if (!text || text->empty()) return it->second;
    try {
        JSONNodePtr parsed = JSONNode::Parse(*text);
        if (parsed != nullptr && parsed->IsArray()) {
            for (JSONNodePtr item : parsed.Children()) it->second.keys.push_back(JSONNode::ToText(item));
        } else {
            errors.push_back("Error : the logout list is not a JSON array; it starts empty.");
        }
    } catch (const std::exception& e) {
        errors.push_back("Error : " + std::string(e.what()));
    }
    return it->second;
}

void DataCache::Initialize() {
    auto& state = Records();
    Session session(state.lock);
    RemovalListOf(state, WorkspaceSettings::GetEnvironment(), session.Errors());
}

void DataCache::CheckIfInitialized() {
    Initialize();
}

std::vector<std::string> DataCache::GetKeysToRemove(Environment environment) {
    auto& state = Records();
    Session session(state.lock);
    return RemovalListOf(state, Resolve(environment), session.Errors()).keys;
}

// ---- Store -----------------------------------------------------------------------------------

void DataCache::CacheJSONArray(std::string_view key, const JSONArrayPtr& array, int32_t time,
                               TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    const int64_t lifetime = static_cast<int64_t>(timeUnit) * static_cast<int64_t>(time);
    auto record =
        std::make_shared<CachedData>(JSONNodePtr(array), lifetime, static_cast<double>(GetTimeStamp()));
    auto& state = Records();
    uint64_t generation;
    {
        Session session(state.lock);
        RemovalListOf(state, WorkspaceSettings::GetEnvironment(), session.Errors());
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
    ExecuteOnMainThread([storeKey, env, record, generation] {
        auto& state = Records();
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
        // One flush for the record and its listing, so a crash never leaves one without the other.
        Prefs::SetString(storeKey, text);
        if (writeList) Prefs::SetString(GetCacheKey(KEY_FOR_KEYS, env), listText);
        Prefs::Save();
    });
}

void DataCache::CacheJSONObject(std::string_view key, const JSONObjectPtr& jsonObj, int32_t time,
                                TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    JSONArrayPtr array(std::make_shared<JSONArray>());
    array->Add(JSONNodePtr(jsonObj));
    CacheJSONArray(key, array, time, timeUnit, keepOnLogout, environment);
}

void DataCache::CacheValue(std::string_view key, const JSONNodePtr& value, int32_t time, TIME_UNIT timeUnit,
                           bool keepOnLogout, Environment environment) {
    JSONObjectPtr object(std::make_shared<JSONObject>());
    object["value"] = value;
    CacheJSONObject(key, object, time, timeUnit, keepOnLogout, environment);
}

// ---- Read ------------------------------------------------------------------------------------

JSONArrayPtr DataCache::GetJSONArray(std::string_view key, std::shared_ptr<CachedData>& cachedData, bool,
                                     Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    cachedData = nullptr;
    auto& state = Records();
    std::string failure;
    {
        Session session(state.lock);
        RemovalListOf(state, WorkspaceSettings::GetEnvironment(), session.Errors());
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

JSONArrayPtr DataCache::GetJSONArray(std::string_view key, bool forceReset, Environment environment) {
    std::shared_ptr<CachedData> cachedData;
    return GetJSONArray(key, cachedData, forceReset, environment);
}

JSONObjectPtr DataCache::GetJSONObject(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                       bool forceReset, Environment environment) {
    GetJSONArray(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return nullptr;
    JSONArrayPtr array = cachedData->GetJSONArray();
    if (array == nullptr || array->Count() == 0) return nullptr;
    return array[0].AsObject();
}

JSONObjectPtr DataCache::GetJSONObject(std::string_view key, bool forceReset, Environment environment) {
    std::shared_ptr<CachedData> cachedData;
    return GetJSONObject(key, cachedData, forceReset, environment);
}

DataCache::JSONNodePtr DataCache::GetValue(std::string_view key, const JSONNodePtr& defaultValue,
                                           bool forceReset, Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return defaultValue;
    return object["value"];
}

// ---- Removal ---------------------------------------------------------------------------------

void DataCache::RemoveOne(std::string_view key, Environment environment) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string storeKey = GetCacheKey(key, env);
    auto& state = Records();
    uint64_t generation;
    {
        Session session(state.lock);
        RemovalListOf(state, WorkspaceSettings::GetEnvironment(), session.Errors());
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
    ExecuteOnMainThread([storeKey, env, generation] {
        auto& state = Records();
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
        Prefs::Save();
    });
}

void DataCache::RemoveAll(Environment environment) {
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

void DataCache::ClearLists() {
    auto& state = Records();
    Session session(state.lock);
    RemovalListOf(state, WorkspaceSettings::GetEnvironment(), session.Errors());
    state.records.clear();
}

// ---- Conversions into the key-value layer ----------------------------------------------------

namespace {

// The record's "value", or none (logged) when the key holds no record with one.
std::optional<JSONNodePtr> RecordValue(std::string_view key) {
    JSONNodePtr value = DataCache::GetValue(key, nullptr, false, WorkspaceSettings::GetEnvironment());
    if (JSONNode::IsNullLike(value.get())) {
        KernixLog::LogWarning(KernixLog::LogSource::Kernix,
                              "DataCache: no record value to convert under \"" + std::string(key) + "\".");
        return std::nullopt;
    }
    return value;
}

}  // namespace

void DataCache::ConvertIntKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetInt(key, (*value)->AsInt());
}

void DataCache::ConvertFloatKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetFloat(key, (*value)->AsFloat());
}

void DataCache::ConvertLongKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetLong(key, (*value)->AsLong());
}

void DataCache::ConvertStringKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetString(key, (*value)->AsString());
}

void DataCache::ConvertBoolKey(std::string_view key) {
    if (auto value = RecordValue(key)) SetBool(key, (*value)->AsBool());
}

void DataCache::ConvertJSONKey(std::string_view key) {
    auto value = RecordValue(key);
    if (!value) return;
    SetString(key, "{\"value\":" + (*value)->ToString() + "}");
    cache.erase(std::string(key));
}

void DataCache::ConvertListKey(std::string_view key) {
    ConvertJSONKey(key);
}
void DataCache::ConvertArrayKey(std::string_view key) {
    ConvertJSONKey(key);
}
void DataCache::ConvertSerializableTypeKey(std::string_view key) {
    ConvertJSONKey(key);
}

void DataCache::ConvertDictionaryKey(std::string_view key) {
    JSONObjectPtr object = GetJSONObject(key, false, WorkspaceSettings::GetEnvironment());
    if (object == nullptr) {
        KernixLog::LogWarning(KernixLog::LogSource::Kernix,
                              "DataCache: no record object to convert under \"" + std::string(key) + "\".");
        return;
    }
    JSONNodePtr inner = object["value"];
    if (!JSONNode::IsNullLike(inner.get()) && inner->IsObject()) object = inner.AsObject();
    std::string keys, values;
    for (const auto& [name, member] : *object) {
        if (!keys.empty()) {
            keys += ',';
            values += ',';
        }
        keys += JSONNodePtr(name)->ToString();
        values += member->ToString();
    }
    SetString(key, "{\"keys\":[" + keys + "],\"values\":[" + values + "]}");
    cache.erase(std::string(key));
}

}  // namespace Pelnor::Services::DevTools::Cache
