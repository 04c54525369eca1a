// The SDK's one door to on-device storage, over the engine's preference store.
//
// Key-value layer: typed values under plain keys, temporary variants whose expiry time sits in a
// companion key + "_date", a list of every key written ("DataCache_Keys", stored with each value
// that changes it, so any flush holds both), and a
// memory mirror of the values written by SetLong, SetObject and SetDictionary. Objects and
// dictionaries are stored as JSON text through nlohmann::json (give a type to_json/from_json):
//   {"value":<value>}                      SetObject
//   {"keys":[...],"values":[...]}          SetDictionary, in the dictionary's order
//
//   DataCache::SetBool("fighter_3_picked", true);
//   DataCache::SetInt("tries", 2, 10, TIME_UNIT::Minutes);   // gone from GetTemporaryInt after 10 min
//   DataCache::Save();
//
// The key-value layer is used from the main thread only, and a stored value that cannot be read
// (corrupt text) is logged and reads as the default.
//
// Record layer: JSON records with a lifetime, stored as {"data":[...],"lifetime":ms,"date":ms}
// under the key itself in production and under "LOCAL_" + key in the local environment (except
// "WORKSPACE_SETTINGS" and "SYMBOLS"). Records stored with keepOnLogout false are listed in
// "key_for_keys" (one list per environment) for RemoveAll. Callable from any thread: the memory
// map changes at once under one lock; store writes run on the main thread (at once there, else at
// the dispatcher's next frame pass), each record written with its list in one flush.
//
//   DataCache::CacheValue("best", 12, 1, TIME_UNIT::Days);
//   JSONNodePtr best = DataCache::GetValue("best");          // 12 for a day, then the default
//   std::shared_ptr<CachedData> stale;
//   DataCache::GetJSONArray("news", stale);                 // null once expired; `stale` still given
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/cloud/WorkspaceSettings.h"
#include "engine/core/Object.h"
#include "foundation/json/DictionnaryExtensions.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONExtensions.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Exceptions.h"
#include "services/cache/CachedData.h"

namespace Pelnor::Services::DevTools::Cache {

// Millisecond multipliers of a duration (count x unit).
enum class TIME_UNIT : int64_t {
    Milliseconds = 1,
    Seconds = 1000,
    Minutes = 60000,
    Hours = 3600000,
    Days = 86400000,
    Months = 2592000000,  // 30 days
};
std::string ToString(TIME_UNIT unit);

// Stored wrapper of SetObject: {"value": ...}.
template <class T>
struct Cache {
    T value{};
    Cache() = default;
    explicit Cache(T v) : value(std::move(v)) {}
};

// Stored wrapper of SetDictionary: parallel arrays in the dictionary's enumeration order.
template <class T, class U>
struct DictionaryCache {
    std::vector<T> keys;
    std::vector<U> values;
    DictionaryCache() = default;
    explicit DictionaryCache(const Platform::Dictionary<T, U>& dictionary) {
        for (const auto& [k, v] : dictionary) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // keys[i] -> values[i] for every key; a later duplicate key overwrites an earlier one.
    Platform::Dictionary<T, U> dict() const {
        if (values.size() < keys.size()) throw Platform::IndexOutOfRangeException();
        Platform::Dictionary<T, U> out;
        for (size_t i = 0; i < keys.size(); ++i) out[keys[i]] = values[i];
        return out;
    }
};

template <class T>
struct TempCache {
    int64_t date = 0;
    T value{};
    TempCache(int64_t d, T v) : date(d), value(std::move(v)) {}
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
};
template <class E, size_t N>
struct IsArray<E[N]> : std::true_type {
    using Element = E;
};
template <class T>
constexpr bool IsBasicStorable =
    std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>;
template <class T>
concept JsonConvertible = requires(nlohmann::json j, const T& value) {
    nlohmann::json(value);
    j.get<T>();
};
}  // namespace detail

class DataCache {
public:
    static bool IsDebugging;    // when set, "Saving Prefs!" and "DataCache Initialized!" are logged
    static bool IsInitialized;  // the start hook has run
    static inline const std::string TemporaryKeySuffix = "_date";
    static inline const std::string CacheKeysKey = "DataCache_Keys";

    // ---- Plain values --------------------------------------------------------------------------
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    template <class B>
    static void SetBool(std::string_view, B) = delete;  // a flag takes a bool only
    // Stored as decimal text; mirrored in memory.
    static void SetLong(std::string_view key, int64_t value);
    template <class T>
    static void SetObject(std::string_view key, const T& value);
    static void SetObject(std::string_view key, const char* value) { SetObject<std::string>(key, value); }
    template <class T, class U>
    static void SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary);

    // Temporary forms: the plain setter, then key + "_date" = now + duration x unit.
    static void SetInt(std::string_view key, int32_t value, int32_t duration, TIME_UNIT timeUnit);
    static void SetFloat(std::string_view key, float value, int32_t duration, TIME_UNIT timeUnit);
    static void SetString(std::string_view key, std::string_view value, int32_t duration, TIME_UNIT timeUnit);
    static void SetBool(std::string_view key, bool value, int32_t duration, TIME_UNIT timeUnit);
    static void SetLong(std::string_view key, int64_t value, int32_t duration, TIME_UNIT timeUnit);
    template <class T>
    static void SetObject(std::string_view key, const T& value, int32_t duration, TIME_UNIT timeUnit);
    template <class T, class U>
    static void SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary,
                              int32_t duration, TIME_UNIT timeUnit);

    static int32_t GetInt(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool GetBool(std::string_view key);  // true for any non-zero int
    static bool GetBool(std::string_view key, bool defaultValue);
    template <class B>
    static bool GetBool(std::string_view, B) = delete;
    // Memory mirror first (InvalidCastException when it holds another type), else the stored text.
    static int64_t GetLong(std::string_view key);
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    // Empty when nothing (or empty text) is stored. T is always given: GetObject<std::string>(k, "").
    template <class T>
    static std::optional<T> GetObject(std::string_view key);
    template <class T>
    static T GetObject(std::string_view key, const std::type_identity_t<T>& defaultValue);
    template <class T, class U>
    static std::optional<Platform::Dictionary<T, U>> GetDictionary(std::string_view key);
    template <class T, class U>
    static Platform::Dictionary<T, U> GetDictionary(
        std::string_view key, const std::type_identity_t<Platform::Dictionary<T, U>>& defaultValue);

    // While now is strictly before key + "_date": the plain getter; afterwards the neutral value
    // (0, 0.0, empty, false) or the default.
    static bool IsTemporaryValid(std::string_view key);
    static int32_t GetTemporaryInt(std::string_view key);
    static int32_t GetTemporaryInt(std::string_view key, int32_t defaultValue);
    static int64_t GetTemporaryLong(std::string_view key);
    static int64_t GetTemporaryLong(std::string_view key, int64_t defaultValue);
    static float GetTemporaryFloat(std::string_view key);
    static float GetTemporaryFloat(std::string_view key, float defaultValue);
    static std::optional<std::string> GetTemporaryString(std::string_view key);
    static std::string GetTemporaryString(std::string_view key, std::string_view defaultValue);
    static bool GetTemporaryBool(std::string_view key);
    static bool GetTemporaryBool(std::string_view key, bool defaultValue);
    template <class B>
    static bool GetTemporaryBool(std::string_view, B) = delete;
    template <class T>
    static std::optional<T> GetTemporaryObject(std::string_view key) {
        return IsTemporaryValid(key) ? GetObject<T>(key) : std::nullopt;
    }
    template <class T>
    static T GetTemporaryObject(std::string_view key, const std::type_identity_t<T>& defaultValue) {
        return IsTemporaryValid(key) ? GetObject<T>(key, defaultValue) : defaultValue;
    }
    template <class T, class U>
    static std::optional<Platform::Dictionary<T, U>> GetTemporaryDictionary(std::string_view key) {
        return IsTemporaryValid(key) ? GetDictionary<T, U>(key) : std::nullopt;
    }
    template <class T, class U>
    static Platform::Dictionary<T, U> GetTemporaryDictionary(
        std::string_view key, const std::type_identity_t<Platform::Dictionary<T, U>>& defaultValue) {
        return IsTemporaryValid(key) ? GetDictionary<T, U>(key, defaultValue) : defaultValue;
    }

    // ---- Time (UTC milliseconds since 1970-01-01) -----------------------------------------------
    static int64_t GetTimeStamp();
    static int64_t GetTimeStamp(int32_t duration, TIME_UNIT timeUnit);  // now + duration x unit
    static int64_t GetTimeStamp(int64_t offset);                        // now + offset
    static double GetOldTimeStamp();

    // ---- Key list and persistence ---------------------------------------------------------------
    static void AddCacheKey(std::string_view key);
    // Removes the key from the list, the mirror and the store; a "_date" companion stays.
    static void DeleteKey(std::string_view key);
    static const std::vector<std::string>& GetSavedKeys();
    // Stores the key list when it changed, then flushes the preference store.
    static void Save();
    static void SaveOnUnfocus();
    // Deletes every listed key, the key list and the mirror, then flushes. Stored values the list
    // misses go too: every entry that is neither a record nor a logout list. Records are untouched.
    static void DeleteDataCache();

    // ---- Stored forms ---------------------------------------------------------------------------
    template <class T>
    static std::string Serialize(const T& obj);
    template <class T, class U>
    static std::string Serialize(const Platform::Dictionary<T, U>& dict);
    // Throw on text that does not hold the form (nlohmann::json::exception or a platform error).
    template <class T>
    static T Deserialize(std::string_view json);
    template <class T, class U>
    static Platform::Dictionary<T, U> Deserialize(std::string_view json);

    // Whether the serializer can store T: JSON-convertible types, engine objects, and the basic
    // storable forms (IsEngineSerializable).
    template <class T>
    static constexpr bool isSupportedType() {
        return detail::JsonConvertible<T> || std::is_base_of_v<Engine::Object, T> ||
               IsEngineSerializable<T>();
    }
    // Lists are looked through to their elements; then enums, numbers and engine objects, and
    // arrays of bool, byte, float, int or text.
    template <class T>
    static constexpr bool IsEngineSerializable() {
        if constexpr (detail::IsVector<T>::value) {
            return IsEngineSerializable<typename detail::IsVector<T>::Element>();
        } else if constexpr (detail::IsArray<T>::value) {
            return detail::IsBasicStorable<std::remove_cv_t<typename detail::IsArray<T>::Element>>;
        } else {
            return std::is_enum_v<T> || std::is_arithmetic_v<T> || std::is_base_of_v<Engine::Object, T> ||
                   detail::IsBasicStorable<T>;
        }
    }

    // ---- Records ----------------------------------------------------------------------------------
    using ENVIRONMENT = Cirrane::WorkspaceSettings::ENVIRONMENT;
    using Environment = std::optional<ENVIRONMENT>;  // none: WorkspaceSettings::GetEnvironment()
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

    // The keys of the environment's logout list, in order (a copy).
    static std::vector<std::string> GetKeysToRemove(Environment environment = std::nullopt);

    // Migration aids: move a record's "value" into the key-value layer under the same key.
    static void ConvertIntKey(std::string_view key);
    static void ConvertFloatKey(std::string_view key);
    static void ConvertLongKey(std::string_view key);
    static void ConvertStringKey(std::string_view key);
    static void ConvertBoolKey(std::string_view key);
    static void ConvertDictionaryKey(std::string_view key);
    static void ConvertListKey(std::string_view key);
    static void ConvertArrayKey(std::string_view key);
    static void ConvertSerializableTypeKey(std::string_view key);

    // ---- Start hook -----------------------------------------------------------------------------
    // Once per run: a fresh mirror, Save on every focus loss and at quit.
    static void OnGameStart();

    // The thread whose calls touch the store directly (the engine's main thread).
    static std::thread::id MainThread();

    // Tests only: forgets every static field, as at process start.
    static void ResetForTests();

private:
    static void MirrorSet(std::string_view key, std::any value);
    static const std::any* MirrorFind(std::string_view key);
    [[noreturn]] static void ThrowMirrorCast(std::string_view key, const std::type_info& wanted);
    static void ReportUnreadable(std::string_view key, const char* what);
    static std::vector<std::string>& KeysList();
    static void StoreText(std::string_view key, const std::string& text);
    static void StoreKeyList();
    // Writes a value, then lists its key (storing the changed list). The list is loaded first: its
    // loading may log, and a log listener may flush the store, which must never hold one of the two
    // without the other. The key-value layer and every flush run on the main thread, so nothing
    // else falls between them.
    template <class Write>
    static void WriteListed(std::string_view key, Write&& write) {
        KeysList();
        write();
        AddCacheKey(key);
    }
    static std::string StoredText(std::string_view key, bool& present);
    static void SetExpiry(std::string_view key, int32_t duration, TIME_UNIT timeUnit);
    static void OnFocusChanged(bool hasFocus);
    static void OnQuit();

    template <class T>
    static std::optional<T> ReadStoredObject(std::string_view key);
    template <class T, class U>
    static std::optional<Platform::Dictionary<T, U>> ReadStoredDictionary(std::string_view key);

    struct RecordState;
    static RecordState& Records();
    static void ResetRecordsForTests();
    struct RemovalList;
    static RemovalList& RemovalListOf(RecordState& state, ENVIRONMENT env, std::vector<std::string>& errors);
    static void ConvertJSONKey(std::string_view key);
    // A record's text or an environment's logout list, as opposed to a key-value entry.
    static bool IsRecordEntry(const std::string& storeKey);

    static bool updatedKeysList;
    static bool isCacheKeyListInitialized;
    static std::vector<std::string> _dataCacheKeysList;
    static std::unordered_set<std::string> keyIndex;  // the list's keys, for a quick "has it"
    static std::unordered_map<std::string, std::any> cache;
};

// ---- Templates -------------------------------------------------------------------------------

namespace detail {
// Compact text that never throws on text that is not valid UTF-8 (bad bytes become U+FFFD).
inline std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The converted members in the JSON object's order (its keys are unique).
template <class V>
Platform::Dictionary<std::string, V> ToDictionary(
    Tools::Extensions::JSONExtensions::OrderedMap<V>&& members) {
    Platform::Dictionary<std::string, V> out;
    for (auto& [name, value] : members) out[name] = std::move(value);
    return out;
}
}  // namespace detail

template <class T>
std::string DataCache::Serialize(const T& obj) {
    return "{\"value\":" + detail::Dump(nlohmann::json(obj)) + "}";
}

template <class T, class U>
std::string DataCache::Serialize(const Platform::Dictionary<T, U>& dict) {
    DictionaryCache<T, U> stored(dict);
    return "{\"keys\":" + detail::Dump(nlohmann::json(stored.keys)) +
           ",\"values\":" + detail::Dump(nlohmann::json(stored.values)) + "}";
}

template <class T>
T DataCache::Deserialize(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    return j.at("value").get<T>();
}

template <class T, class U>
Platform::Dictionary<T, U> DataCache::Deserialize(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    DictionaryCache<T, U> stored;
    stored.keys = j.at("keys").get<std::vector<T>>();
    stored.values = j.at("values").get<std::vector<U>>();
    return stored.dict();
}

template <class T>
void DataCache::SetObject(std::string_view key, const T& value) {
    std::string text = Serialize(value);
    WriteListed(key, [&] {
        MirrorSet(key, std::any(value));
        StoreText(key, text);
    });
}

template <class T, class U>
void DataCache::SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary) {
    std::string text = Serialize(dictionary);
    WriteListed(key, [&] {
        MirrorSet(key, std::any(dictionary));
        StoreText(key, text);
    });
}

template <class T>
void DataCache::SetObject(std::string_view key, const T& value, int32_t duration, TIME_UNIT timeUnit) {
    SetObject(key, value);
    SetExpiry(key, duration, timeUnit);
}

template <class T, class U>
void DataCache::SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary,
                              int32_t duration, TIME_UNIT timeUnit) {
    SetDictionary(key, dictionary);
    SetExpiry(key, duration, timeUnit);
}

template <class T>
std::optional<T> DataCache::ReadStoredObject(std::string_view key) {
    bool present = false;
    const std::string text = StoredText(key, present);
    if (text.empty()) return std::nullopt;
    try {
        return Deserialize<T>(text);
    } catch (const std::exception& e) {
        ReportUnreadable(key, e.what());
        return std::nullopt;
    }
}

template <class T, class U>
std::optional<Platform::Dictionary<T, U>> DataCache::ReadStoredDictionary(std::string_view key) {
    bool present = false;
    const std::string text = StoredText(key, present);
    if (text.empty()) return std::nullopt;
    try {
        return Deserialize<T, U>(text);
    } catch (const std::exception& e) {
        ReportUnreadable(key, e.what());
        return std::nullopt;
    }
}

template <class T>
std::optional<T> DataCache::GetObject(std::string_view key) {
    if (const std::any* held = MirrorFind(key)) {
        if (const T* value = std::any_cast<T>(held)) return *value;
        ThrowMirrorCast(key, typeid(T));
    }
    return ReadStoredObject<T>(key);
}

template <class T>
T DataCache::GetObject(std::string_view key, const std::type_identity_t<T>& defaultValue) {
    std::optional<T> value = GetObject<T>(key);
    return value ? std::move(*value) : defaultValue;
}

template <class T, class U>
std::optional<Platform::Dictionary<T, U>> DataCache::GetDictionary(std::string_view key) {
    if (const std::any* held = MirrorFind(key)) {
        if (const auto* value = std::any_cast<Platform::Dictionary<T, U>>(held)) return *value;
        ThrowMirrorCast(key, typeid(Platform::Dictionary<T, U>));
    }
    return ReadStoredDictionary<T, U>(key);
}

template <class T, class U>
Platform::Dictionary<T, U> DataCache::GetDictionary(
    std::string_view key, const std::type_identity_t<Platform::Dictionary<T, U>>& defaultValue) {
    auto value = GetDictionary<T, U>(key);
    return value ? std::move(*value) : defaultValue;
}

template <class T>
void DataCache::CacheList(std::string_view key, const RecordList<T>& list, int32_t time, TIME_UNIT timeUnit,
                          bool keepOnLogout, Environment environment) {
    // The records themselves go into the array; they write themselves whenever it is written.
    CacheJSONArray(key, Tools::Extensions::JSONExtensions::SetIntoJSONArray<T>(list), time, timeUnit,
                   keepOnLogout, environment);
}

template <class T>
std::optional<DataCache::RecordList<T>> DataCache::GetList(std::string_view key,
                                                           std::shared_ptr<CachedData>& cachedData,
                                                           bool forceReset, Environment environment) {
    GetJSONArray(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return std::nullopt;
    return cachedData->ConvertToList<T>();
}

template <class T>
std::shared_ptr<T> DataCache::GetOne(std::string_view key, std::shared_ptr<CachedData>& cachedData,
                                     bool forceReset, Environment environment) {
    GetList<T>(key, cachedData, forceReset, environment);
    if (!cachedData || !cachedData->IsValid()) return nullptr;
    return cachedData->Extract<T>();
}

template <class T>
void DataCache::CacheDictionary(std::string_view key, const Platform::Dictionary<std::string, T>& dictionary,
                                int32_t time, TIME_UNIT timeUnit, bool keepOnLogout,
                                Environment environment) {
    JSONObjectPtr object;
    // List values stay left out (stored as {}), as before; the shared helper would write record lists as
    // arrays.
    if constexpr (detail::IsVector<T>::value)
        object = JSONObjectPtr(std::make_shared<Libs::JSON::JSONObject>());
    else
        object = Tools::Extensions::DictionnaryExtensions::ConvertToJSON(dictionary);
    CacheJSONObject(key, object, time, timeUnit, keepOnLogout, environment);
}

template <class T>
std::optional<DataCache::RecordDictionary<T>> DataCache::GetDictionary(std::string_view key, bool forceReset,
                                                                       Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return std::nullopt;
    return detail::ToDictionary(Tools::Extensions::JSONExtensions::ConvertIntoDictionary<T>(object));
}

template <class T>
void DataCache::CacheListedDictionary(std::string_view key, const ListedRecordDictionary<T>& dictionary,
                                      int32_t time, TIME_UNIT timeUnit, bool keepOnLogout,
                                      Environment environment) {
    CacheJSONObject(key, Tools::Extensions::DictionnaryExtensions::ConvertToJSON(dictionary), time, timeUnit,
                    keepOnLogout, environment);
}

template <class T>
std::optional<DataCache::ListedRecordDictionary<T>> DataCache::GetListedDictionary(std::string_view key,
                                                                                   bool forceReset,
                                                                                   Environment environment) {
    JSONObjectPtr object = GetJSONObject(key, forceReset, environment);
    if (object == nullptr) return std::nullopt;
    return detail::ToDictionary(Tools::Extensions::JSONExtensions::ConvertIntoListedDictionary<T>(object));
}

}  // namespace Pelnor::Services::DevTools::Cache
