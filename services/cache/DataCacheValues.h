// The data cache's key-value layer over the engine's preference store: typed values under plain
// keys, temporary variants whose expiry time sits in a companion key + "_date", a list of every
// key written ("DataCache_Keys", stored with each value that changes it, so any flush holds both),
// and a memory mirror of the values written by SetLong, SetObject and SetDictionary. Objects and
// dictionaries are stored as JSON text through nlohmann::json (give a type to_json/from_json):
//   {"value":<value>}                      SetObject
//   {"keys":[...],"values":[...]}          SetDictionary, in the dictionary's order
//
// Callers use it through the DataCache facade:
//   DataCache::SetBool("fighter_3_picked", true);
//   DataCache::SetInt("tries", 2, 10, TIME_UNIT::Minutes);   // gone from GetTemporaryInt after 10 min
//   DataCache::Save();
//
// Main thread only. A stored value that cannot be read (corrupt text) is logged and reads as the
// default.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Exceptions.h"
#include "services/cache/DataCacheTime.h"

namespace Pelnor::Services::DevTools::Cache {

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

class DataCacheValues {
public:
    // When set, "Saving Prefs!" and "DataCache Initialized!" are logged. Both flags belong to the
    // current host, as does all of the layer's memory: a new host starts with a fresh cache.
    static bool IsDebugging();
    static void SetIsDebugging(bool value);
    static bool IsInitialized();  // the start hook has run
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

    // ---- Key list and persistence ---------------------------------------------------------------
    static void AddCacheKey(std::string_view key);
    // Removes the key from the list, the mirror and the store; a "_date" companion stays.
    static void DeleteKey(std::string_view key);
    static const std::vector<std::string>& GetSavedKeys();
    // Stores the key list when it changed, then flushes the preference store.
    static void Save();
    static void SaveOnUnfocus();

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

    // ---- Start hook -----------------------------------------------------------------------------
    // Once per run: a fresh mirror, Save on every focus loss and at quit.
    static void OnGameStart();

protected:
    // Deletes every listed key, the key list and the mirror, then flushes. Stored entries the list
    // misses go too, unless `otherLayer` claims them (the record layer's entries).
    static void DeleteDataCache(bool (*otherLayer)(const std::string& storeKey));
    // Drops a key from the memory mirror only.
    static void ForgetMirrored(std::string_view key);
    static void ResetValuesForTests();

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

    // The layer's memory, one per host (main thread only). Throws when no host exists.
    struct State {
        bool IsDebugging = false;
        bool IsInitialized = false;
        bool updatedKeysList = false;
        bool isCacheKeyListInitialized = false;
        std::vector<std::string> _dataCacheKeysList;
        std::unordered_set<std::string> keyIndex;  // the list's keys, for a quick "has it"
        std::unordered_map<std::string, std::any> cache;
    };
    static State& Values();
};

// ---- Templates -------------------------------------------------------------------------------

namespace detail {
// Compact text that never throws on text that is not valid UTF-8 (bad bytes become U+FFFD).
inline std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace detail

template <class T>
std::string DataCacheValues::Serialize(const T& obj) {
    return "{\"value\":" + detail::Dump(nlohmann::json(obj)) + "}";
}

template <class T, class U>
std::string DataCacheValues::Serialize(const Platform::Dictionary<T, U>& dict) {
    DictionaryCache<T, U> stored(dict);
    return "{\"keys\":" + detail::Dump(nlohmann::json(stored.keys)) +
           ",\"values\":" + detail::Dump(nlohmann::json(stored.values)) + "}";
}

template <class T>
T DataCacheValues::Deserialize(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    return j.at("value").get<T>();
}

template <class T, class U>
Platform::Dictionary<T, U> DataCacheValues::Deserialize(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    DictionaryCache<T, U> stored;
    stored.keys = j.at("keys").get<std::vector<T>>();
    stored.values = j.at("values").get<std::vector<U>>();
    return stored.dict();
}

template <class T>
void DataCacheValues::SetObject(std::string_view key, const T& value) {
    std::string text = Serialize(value);
    WriteListed(key, [&] {
        MirrorSet(key, std::any(value));
        StoreText(key, text);
    });
}

template <class T, class U>
void DataCacheValues::SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary) {
    std::string text = Serialize(dictionary);
    WriteListed(key, [&] {
        MirrorSet(key, std::any(dictionary));
        StoreText(key, text);
    });
}

template <class T>
void DataCacheValues::SetObject(std::string_view key, const T& value, int32_t duration, TIME_UNIT timeUnit) {
    SetObject(key, value);
    SetExpiry(key, duration, timeUnit);
}

template <class T, class U>
void DataCacheValues::SetDictionary(std::string_view key, const Platform::Dictionary<T, U>& dictionary,
                                    int32_t duration, TIME_UNIT timeUnit) {
    SetDictionary(key, dictionary);
    SetExpiry(key, duration, timeUnit);
}

template <class T>
std::optional<T> DataCacheValues::ReadStoredObject(std::string_view key) {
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
std::optional<Platform::Dictionary<T, U>> DataCacheValues::ReadStoredDictionary(std::string_view key) {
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
std::optional<T> DataCacheValues::GetObject(std::string_view key) {
    if (const std::any* held = MirrorFind(key)) {
        if (const T* value = std::any_cast<T>(held)) return *value;
        ThrowMirrorCast(key, typeid(T));
    }
    return ReadStoredObject<T>(key);
}

template <class T>
T DataCacheValues::GetObject(std::string_view key, const std::type_identity_t<T>& defaultValue) {
    std::optional<T> value = GetObject<T>(key);
    return value ? std::move(*value) : defaultValue;
}

template <class T, class U>
std::optional<Platform::Dictionary<T, U>> DataCacheValues::GetDictionary(std::string_view key) {
    if (const std::any* held = MirrorFind(key)) {
        if (const auto* value = std::any_cast<Platform::Dictionary<T, U>>(held)) return *value;
        ThrowMirrorCast(key, typeid(Platform::Dictionary<T, U>));
    }
    return ReadStoredDictionary<T, U>(key);
}

template <class T, class U>
Platform::Dictionary<T, U> DataCacheValues::GetDictionary(
    std::string_view key, const std::type_identity_t<Platform::Dictionary<T, U>>& defaultValue) {
    auto value = GetDictionary<T, U>(key);
    return value ? std::move(*value) : defaultValue;
}

}  // namespace Pelnor::Services::DevTools::Cache
