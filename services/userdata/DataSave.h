// Named values that belong to the player, each kept as JSON text in memory and in a record
// "user_data_" + key that never expires, and listed in the record "data_save_key" (with the
// keys of earlier runs, so a pull or a clear reaches every stored value). The set is pushed
// after MAX_SET_PUSH writes or MAX_TIME_PUSH seconds, and pulled back from the backend on request.
// Values go to text and back through nlohmann::json (give a type to_json/from_json).
//
//   DataSave::Set<int>("coins", 12);
//   int coins = DataSave::Get<int>("coins", 0);
//   DataSave::Pull().Then([](const std::shared_ptr<APIResponse>&) { ... });
//
// A push goes through the cache-first loader, whose offline rule keeps it on the device; its
// failure is not reported to the writer. Main thread only; the state is per host (per run).
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Exceptions.h"
#include "services/requests/APIResponse.h"
#include "services/userdata/UndefinedKeyException.h"

namespace Pelnor::Services::CustomUserData {

class DataSave {
public:
    using APIResponse = DevTools::Request::APIResponse;

    static inline const std::string CACHE_KEY = "data_save_key";
    static inline const std::string CACHE_USER_KEY = "user_data";
    static inline const std::string PULL_URL = "/custom_user_data/get";
    static inline const std::string PUSH_URL = "/custom_user_data/send";
    static constexpr int32_t DEFAULT_MAX_TIME_PUSH = 30;
    static constexpr int32_t DEFAULT_MAX_SET_PUSH = 10;

    // The run's one instance (made on first use, with the stored key list loaded).
    static DataSave& Instance();

    template <class T>
    static const T& Set(const std::string& key, const T& data) {
        Instance().Store(key, nlohmann::json(data).dump());
        return data;
    }
    // The value; UndefinedKeyException when it is neither in memory nor stored, FormatException
    // when its text does not read as a T.
    template <class T>
    static T Get(const std::string& key) {
        return Read<T>(key, Instance().Text(key));
    }
    template <class T>
    static T Get(const std::string& key, const T& defaultValue) {
        if (!ExistInRam(key) && !ExistInCache(key)) return defaultValue;
        return Get<T>(key);
    }

    static Platform::Promise<std::shared_ptr<APIResponse>> Push();
    static Platform::Promise<std::shared_ptr<APIResponse>> Pull();
    // Forgets the value and its record, then pushes; the key stays listed.
    static void Clear(const std::string& key);
    // Clear of every listed key.
    static void ClearCache();

    static bool Exist(const std::string& key) { return ExistInRam(key) || ExistInCache(key); }
    static bool ExistInRam(const std::string& key);
    static bool ExistInCache(const std::string& key);
    // Loads the stored text into memory (absent without a valid record) and returns it.
    static std::optional<std::string> RetrieveFromCache(const std::string& cacheKey);
    static std::string DataCacheKey(const std::string& key) { return CACHE_USER_KEY + "_" + key; }

    // The largest int switches the push off; any other value switches it on with that bound.
    static void SetMaxTimePush(int32_t timePush);
    static void SetMaxSetPush(int32_t setPush);
    static void DisableTimePush();
    static void DisableSetPush();
    static bool TimePushEnabled();
    static void SetTimePushEnabled(bool value);
    static bool SetPushEnabled();
    static void SetSetPushEnabled(bool value);
    static int32_t MAX_TIME_PUSH();
    static void SetMAX_TIME_PUSH(int32_t value);
    static int32_t MAX_SET_PUSH();
    static void SetMAX_SET_PUSH(int32_t value);

private:
    friend struct DataSaveTestAccess;
    struct State;
    static State& Statics();
    // Forgets the instance, the counts and the push time, as at the start of a run.
    static void ForgetRun();
    // Writes since the last push.
    static int32_t WritesSincePush();
    DataSave() = default;

    void Store(const std::string& key, const std::string& text);
    // The value's text: loaded from its record when memory holds none; UndefinedKeyException
    // when there is neither.
    std::string Text(const std::string& key);
    // Lists the key (once) and stores the list.
    void ListKey(const std::string& key, bool keepOnLogout);
    void StoreKeyList(bool keepOnLogout);

    template <class T>
    static T Read(const std::string& key, const std::string& text) {
        try {
            return nlohmann::json::parse(text).get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw Platform::FormatException("The stored value of '" + key +
                                            "' is not of the asked type: " + e.what());
        }
    }

    std::vector<std::string> _cachedKey;
    Platform::Dictionary<std::string, std::optional<std::string>> _cachedData;
};

}  // namespace Pelnor::Services::CustomUserData
