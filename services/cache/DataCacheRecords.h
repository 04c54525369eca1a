// The data cache's record layer: JSON records with a lifetime, stored as
// {"data":[...],"lifetime":ms,"date":ms} under the key itself in production and under
// "LOCAL_" + key in the local environment (except "WORKSPACE_SETTINGS" and "SYMBOLS"). Records
// stored with keepOnLogout false are listed in "key_for_keys" (one list per environment) for
// RemoveAll.
//
// Callers use it through the DataCache facade:
//   DataCache::CacheValue("best", 12, 1, TIME_UNIT::Days);
//   JSONNodePtr best = DataCache::GetValue("best");          // 12 for a day, then the default
//   std::shared_ptr<CachedData> stale;
//   DataCache::GetJSONArray("news", stale);                 // null once expired; `stale` still given
//
// Callable from any thread: the memory map changes at once under one lock; store writes run on
// the main thread (at once there, else at the dispatcher's next frame pass), each record written
// with its list in one save. A record rewritten very often (the online logger's session, at every
// line) is cached with CacheJSONObjectAtFrameEnd: inside a frame its store write waits for the
// frame's end, where only the latest write of each such record is made and one save, on the
// store's writer thread, covers them all; the quit writes what still waits.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/json/DictionnaryExtensions.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONExtensions.h"
#include "platform/core/Dictionary.h"
#include "services/cache/CachedData.h"
#include "services/cache/DataCacheTime.h"
#include "services/cache/Environment.h"

namespace Pelnor::Services::DevTools::Cache {

class DataCacheRecords {
public:
    using ENVIRONMENT = Cirrane::ENVIRONMENT;
    using Environment = std::optional<ENVIRONMENT>;  // none: CurrentEnvironment()
    using JSONNodePtr = Libs::JSON::JSONNodePtr;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using JSONArrayPtr = Libs::JSON::JSONArrayPtr;
    template <class T>
    using RecordList = Tools::Extensions::JSONExtensions::RecordList<T>;
    template <class T>
    using RecordDictionary = Platform::Dictionary<std::string, std::shared_ptr<T>>;
    template <class T>
    using ListedRecordDictionary = Platform::Dictionary<std::string, RecordList<T>>;

    static inline const std::string KEY_FOR_KEYS = "key_for_keys";

    // Lifetime = time x timeUnit ms (negative: never expires). The array itself is kept, not a copy.
    static void CacheJSONArray(std::string_view key, const JSONArrayPtr& array, int32_t time = -1,
                               TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                               Environment environment = std::nullopt);
    // A copy of the valid record's array (from memory), or null; `cachedData` gets the record,
    // valid or expired. `forceReset` has no effect.
    static JSONArrayPtr GetJSONArray(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                     bool forceReset = false, Environment environment = std::nullopt);
    static JSONArrayPtr GetJSONArray(std::string_view key, bool forceReset = false,
                                     Environment environment = std::nullopt);
    static void CacheJSONObject(std::string_view key, const JSONObjectPtr& jsonObj, int32_t time = -1,
                                TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                                Environment environment = std::nullopt);
    // CacheJSONObject for a record rewritten many times a frame: the memory at once, the store at
    // the end of the running frame (see above), so a killed run loses at most that frame's
    // rewrites. Outside a frame it is CacheJSONObject.
    static void CacheJSONObjectAtFrameEnd(std::string_view key, const JSONObjectPtr& jsonObj,
                                          int32_t time = -1, TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                                          bool keepOnLogout = false, Environment environment = std::nullopt);
    // The first item of a valid, non-empty record (the record's own node), or null.
    static JSONObjectPtr GetJSONObject(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                       bool forceReset = false, Environment environment = std::nullopt);
    static JSONObjectPtr GetJSONObject(std::string_view key, bool forceReset = false,
                                       Environment environment = std::nullopt);
    // Stores {"value": value}.
    static void CacheValue(std::string_view key, const JSONNodePtr& value, int32_t time = -1,
                           TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                           Environment environment = std::nullopt);
    // The stored "value" (a placeholder when the object lacks it), or `defaultValue` without a record.
    static JSONNodePtr GetValue(std::string_view key, const JSONNodePtr& defaultValue = nullptr,
                                bool forceReset = false, Environment environment = std::nullopt);

    // Records of T (a JSONBasedClass) as one array; CacheList<T>(key, std::nullopt) removes the record.
    template <class T>
    static void CacheList(std::string_view key, const RecordList<T>& list, int32_t time = -1,
                          TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                          Environment environment = std::nullopt);
    template <class T>
    static void CacheList(std::string_view key, std::nullopt_t, int32_t = -1,
                          TIME_UNIT = TIME_UNIT::Milliseconds, bool = false,
                          Environment environment = std::nullopt) {
        RemoveOne(key, environment);
    }
    template <class T>
    static std::optional<RecordList<T>> GetList(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                                bool forceReset = false,
                                                Environment environment = std::nullopt);
    template <class T>
    static std::optional<RecordList<T>> GetList(std::string_view key, bool forceReset = false,
                                                Environment environment = std::nullopt) {
        std::shared_ptr<CachedData> cachedData;
        return GetList<T>(key, cachedData, forceReset, environment);
    }
    template <class T>
    static void CacheOne(std::string_view key, const std::shared_ptr<T>& obj, int32_t time = -1,
                         TIME_UNIT timeUnit = TIME_UNIT::Milliseconds, bool keepOnLogout = false,
                         Environment environment = std::nullopt) {
        CacheList<T>(key, RecordList<T>{obj}, time, timeUnit, keepOnLogout, environment);
    }
    // The first record of a valid record list (converted once, then the same object), or null.
    template <class T>
    static std::shared_ptr<T> GetOne(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                     bool forceReset = false, Environment environment = std::nullopt);
    template <class T>
    static std::shared_ptr<T> GetOne(std::string_view key, bool forceReset = false,
                                     Environment environment = std::nullopt) {
        std::shared_ptr<CachedData> cachedData;
        return GetOne<T>(key, cachedData, forceReset, environment);
    }
    // A map of text -> T stored as one object (numbers, texts, bools, nodes and records convert;
    // other values and empty texts are left out).
    template <class T>
    static void CacheDictionary(std::string_view key, const Platform::Dictionary<std::string, T>& dictionary,
                                int32_t time = -1, TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                                bool keepOnLogout = false, Environment environment = std::nullopt);
    // The stored object's members as records of T, each given its key as id.
    template <class T>
    static std::optional<RecordDictionary<T>> GetDictionary(std::string_view key, bool forceReset = false,
                                                            Environment environment = std::nullopt);
    template <class T>
    static void CacheListedDictionary(std::string_view key, const ListedRecordDictionary<T>& dictionary,
                                      int32_t time = -1, TIME_UNIT timeUnit = TIME_UNIT::Milliseconds,
                                      bool keepOnLogout = false, Environment environment = std::nullopt);
    // Members that are non-empty arrays, as lists of records of T.
    template <class T>
    static std::optional<ListedRecordDictionary<T>> GetListedDictionary(
        std::string_view key, bool forceReset = false, Environment environment = std::nullopt);

    // Drops the record from memory and storage (and from the logout list), cancelling a store
    // write still queued for it. Nothing happens for a key that is neither stored nor queued.
    static void RemoveOne(std::string_view key, Environment environment = std::nullopt);
    // RemoveOne of every key in the environment's logout list, last first.
    static void RemoveAll(Environment environment = std::nullopt);
    // Empties the memory map; storage is untouched.
    static void ClearLists();
    static bool HasDataKey(std::string_view key, Environment environment = std::nullopt);
    static std::string GetCacheKey(std::string_view key, Environment environment = std::nullopt);
    static bool NeedProdKey(std::string_view key, Environment environment = std::nullopt);
    // The stored text under the environment's key, if any.
    static std::optional<std::string> GetData(std::string_view key, Environment environment = std::nullopt);
    // Writes (or deletes) under the environment's key, then flushes the store.
    static void StoreData(std::string_view key, std::string_view value,
                          Environment environment = std::nullopt);
    static void OldDeleteKey(std::string_view key, Environment environment = std::nullopt);
    // Loads the current environment's logout list once.
    static void Initialize();
    static void CheckIfInitialized();
    // At once on the main thread, else at the dispatcher's next frame pass.
    static void ExecuteOnMainThread(std::function<void()> action);
    // When a store step is made: at once with its own save, or at the running frame's end.
    enum class StoreWrite { Now, AtFrameEnd };
    // Runs a store step as the header says; the step sets and deletes, the save is made for it.
    static void WriteToStore(std::function<void()> step, StoreWrite when);
    // The steps waiting for the frame's end, then one save: in the background at the frame's
    // end, at once at quit.
    static void FlushStoreSteps();
    static void FlushStoreStepsAtQuit();

    // The keys of the environment's logout list, in order (a copy).
    static std::vector<std::string> GetKeysToRemove(Environment environment = std::nullopt);

    // The thread whose calls touch the store directly (the engine's main thread).
    static std::thread::id MainThread();

protected:
    // A record's text or an environment's logout list, as opposed to a key-value entry.
    static bool IsRecordEntry(const std::string& storeKey);
    static void ResetRecordsForTests();

private:
    static bool RunFrameSteps();
    static void CacheRecord(std::string_view key, const JSONArrayPtr& array, int32_t time, TIME_UNIT timeUnit,
                            bool keepOnLogout, Environment environment, StoreWrite when);
    struct RecordState;
    struct CurrentRecords;
    // Drops what the record layer holds in memory; each host starts this way, and keeps what was
    // cached before any host when `keepHostless`.
    static void StartFreshRecords(bool keepHostless);
    static const bool freshRecordsPerHost;
    static CurrentRecords& Current();
    static std::shared_ptr<RecordState> Records();
    struct RemovalList;
    static RemovalList& RemovalListOf(RecordState& state, ENVIRONMENT env, std::vector<std::string>& errors);
};

// ---- Templates -------------------------------------------------------------------------------

namespace detail {
// The converted members in the JSON object's order (its keys are unique).
template <class V>
Platform::Dictionary<std::string, V> ToDictionary(
    Tools::Extensions::JSONExtensions::OrderedMap<V>&& members) {
    Platform::Dictionary<std::string, V> out;
    for (auto& [name, value] : members) out[name] = std::move(value);
    return out;
}

// The object CacheDictionary stores. List values stay left out (stored as {}), as before; the
// shared helper would write record lists as arrays.
template <class T>
Libs::JSON::JSONObjectPtr DictionaryObject(const Platform::Dictionary<std::string, T>& dictionary) {
    return Tools::Extensions::DictionnaryExtensions::ConvertToJSON(dictionary);
}
template <class E, class A>
Libs::JSON::JSONObjectPtr DictionaryObject(const Platform::Dictionary<std::string, std::vector<E, A>>&) {
    return Libs::JSON::JSONObjectPtr(std::make_shared<Libs::JSON::JSONObject>());
}
}  // namespace detail

template <class T>
void DataCacheRecords::CacheList(std::string_view key, const RecordList<T>& list, int32_t time,
                                 TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    // The records themselves go into the array; they write themselves whenever it is written.
    CacheJSONArray(key, Tools::Extensions::JSONExtensions::SetIntoJSONArray<T>(list), time, timeUnit,
                   keepOnLogout, environment);
}

template <class T>
std::optional<DataCacheRecords::RecordList<T>> DataCacheRecords::GetList(
    std::string_view key, std::shared_ptr<CachedData>& cachedData, bool forceReset, Environment environment) {
    GetJSONArray(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return std::nullopt;
    return cachedData->ConvertToList<T>();
}

template <class T>
std::shared_ptr<T> DataCacheRecords::GetOne(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                            bool forceReset, Environment environment) {
    GetList<T>(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return nullptr;
    return cachedData->Extract<T>();
}

template <class T>
void DataCacheRecords::CacheDictionary(std::string_view key,
                                       const Platform::Dictionary<std::string, T>& dictionary, int32_t time,
                                       TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    CacheJSONObject(key, detail::DictionaryObject(dictionary), time, timeUnit, keepOnLogout, environment);
}

template <class T>
std::optional<DataCacheRecords::RecordDictionary<T>> DataCacheRecords::GetDictionary(
    std::string_view key, bool forceReset, Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return std::nullopt;
    return detail::ToDictionary(Tools::Extensions::JSONExtensions::ConvertIntoDictionary<T>(object));
}

template <class T>
void DataCacheRecords::CacheListedDictionary(std::string_view key,
                                             const ListedRecordDictionary<T>& dictionary, int32_t time,
                                             TIME_UNIT timeUnit, bool keepOnLogout, Environment environment) {
    CacheJSONObject(key, Tools::Extensions::DictionnaryExtensions::ConvertToJSON(dictionary), time, timeUnit,
                    keepOnLogout, environment);
}

template <class T>
std::optional<DataCacheRecords::ListedRecordDictionary<T>> DataCacheRecords::GetListedDictionary(
    std::string_view key, bool forceReset, Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return std::nullopt;
    return detail::ToDictionary(Tools::Extensions::JSONExtensions::ConvertIntoListedDictionary<T>(object));
}

}  // namespace Pelnor::Services::DevTools::Cache
