/*
 * Keeps named values as JSON text in memory and in cache records, and exchanges them with the
 * backend. A write goes through Store, which updates memory, the record and the key list before it
 * decides whether a push is due; a read takes memory first and falls back to the record. Push
 * sends what memory holds, while Pull asks for the listed keys and overwrites both copies with the
 * answer. The instance, the write count and the push bounds live together in one per-host State.
 */
#include "services/userdata/DataSave.h"

#include <algorithm>

#include "engine/core/HostLocal.h"
#include "foundation/json/DictionnaryExtensions.h"
#include "foundation/json/JSON.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "services/requests/DataLoader.h"
#include "services/requests/RequestHandler.h"

namespace Pelnor::Services::CustomUserData {

using DevTools::DataLoader;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using DevTools::Request::RequestHandler;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayPtr;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectPtr;

struct DataSave::State : Engine::Object {
    bool timePushEnabled = true;
    bool setPushEnabled = true;
    int32_t maxTimePush = DEFAULT_MAX_TIME_PUSH;
    int32_t maxSetPush = DEFAULT_MAX_SET_PUSH;
    int32_t currentNbSet = 0;
    int64_t lastPushMs = Platform::Clock::UtcNowMs();  // the run's start at first
    std::unique_ptr<DataSave> instance;
};

DataSave::State& DataSave::Statics() {
    return Engine::HostLocal<State>::Get();
}

void DataSave::ForgetRun() {
    State& state = Statics();
    // The cache records are left alone, so the next Instance() call finds the key list again.
    state.instance.reset();
    state.currentNbSet = 0;
    state.lastPushMs = Platform::Clock::UtcNowMs();
}

int32_t DataSave::WritesSincePush() {
    return Statics().currentNbSet;
}

DataSave& DataSave::Instance() {
    State& state = Statics();
    if (!state.instance) {
        // The constructor is private, which rules out std::make_unique here.
        state.instance.reset(new DataSave());
        // Making an instance puts the switches and bounds back to their defaults, so values set
        // before the first Instance() call of a run do not last.
        state.timePushEnabled = true;
        state.setPushEnabled = true;
        state.maxSetPush = DEFAULT_MAX_SET_PUSH;
        state.maxTimePush = DEFAULT_MAX_TIME_PUSH;
        // The keys of earlier runs stay listed, so pulls and clears still reach their records.
        if (JSONArrayPtr stored = DataCache::GetJSONArray(CACHE_KEY))
            for (JSONNodePtr item : stored.Children())
                state.instance->_cachedKey.push_back(JSONNode::ToText(item));
    }
    return *state.instance;
}

// ---- Values ------------------------------------------------------------------------------------

void DataSave::Store(const std::string& key, const std::string& text) {
    _cachedData[key] = text;
    DataCache::CacheValue(DataCacheKey(key), JSONNodePtr(text), -1, TIME_UNIT::Milliseconds, false);
    ListKey(key, true);
    State& state = Statics();
    ++state.currentNbSet;
    const int64_t now = Platform::Clock::UtcNowMs();
    // The count already includes this write, so with the default bound of 10 the tenth write
    // pushes; a bound of 1 or less pushes at every write.
    const bool bySets = state.setPushEnabled && state.currentNbSet >= state.maxSetPush;
    // Checked only when something is written; no timer runs. The bound is widened before it is
    // multiplied, as 32 bits would overflow above 2147483 seconds; the default 30 gives 30000 ms.
    const bool byTime = state.timePushEnabled && now - state.lastPushMs >= int64_t{state.maxTimePush} * 1000;
    if (bySets || byTime) {
        Push();
        // Reset without waiting for the push to be answered. A direct call of Push, or one through
        // Clear, leaves the count and the time as they are.
        state.currentNbSet = 0;
        state.lastPushMs = now;
    }
}

std::string DataSave::Text(const std::string& key) {
    if (!ExistInRam(key) && ExistInCache(key)) RetrieveFromCache(key);
    // Asked again because the load can leave an empty entry or the text "null", and both count as
    // undefined. Past this check the entry and its text exist, so the double dereference below
    // holds.
    if (!ExistInRam(key)) throw UndefinedKeyException(key);
    return **_cachedData.Find(key);
}

bool DataSave::ExistInRam(const std::string& key) {
    const auto* text = Instance()._cachedData.Find(key);
    return text && text->has_value() && **text != "null";
}

bool DataSave::ExistInCache(const std::string& key) {
    return DataCache::HasDataKey(DataCacheKey(key));
}

std::optional<std::string> DataSave::RetrieveFromCache(const std::string& cacheKey) {
    JSONNodePtr value = DataCache::GetValue(DataCacheKey(cacheKey), nullptr);
    std::optional<std::string> text;
    if (!JSONNode::IsNullLike(value.get())) text = JSONNode::ToText(value);
    // A missing record is stored as an empty entry, which ExistInRam does not count, so a later
    // read tries the record again.
    Instance()._cachedData[cacheKey] = text;
    return text;
}

void DataSave::ListKey(const std::string& key, bool keepOnLogout) {
    // A key already listed returns here, so keepOnLogout matters only for a new key; it then goes
    // with the whole list, which is stored as one record.
    if (std::find(_cachedKey.begin(), _cachedKey.end(), key) != _cachedKey.end()) return;
    _cachedKey.push_back(key);
    StoreKeyList(keepOnLogout);
}

void DataSave::StoreKeyList(bool keepOnLogout) {
    JSONArrayPtr list(std::make_shared<JSONArray>());
    for (const auto& key : _cachedKey) list->Add(JSONNodePtr(key));
    DataCache::CacheJSONArray(CACHE_KEY, list, -1, TIME_UNIT::Milliseconds, keepOnLogout);
}

// ---- Backend -----------------------------------------------------------------------------------

Platform::Promise<std::shared_ptr<DataSave::APIResponse>> DataSave::Push() {
    DataSave& self = Instance();
    JSONObjectPtr values(std::make_shared<JSONObject>());
    // Sends every text in memory, not just the changed ones. Values of earlier runs that were not
    // read yet are not among them, and empty entries are skipped.
    for (const auto& [key, text] : self._cachedData)
        if (text) values->Add(key, JSONNodePtr(*text));
    JSONObjectPtr payload(std::make_shared<JSONObject>());
    payload->Add("custom_user_data", JSONNodePtr(values));
    return DataLoader::GetOne<APIResponse>(PUSH_URL, {.parameters = payload});
}

Platform::Promise<std::shared_ptr<DataSave::APIResponse>> DataSave::Pull() {
    JSONObjectPtr parameters(std::make_shared<JSONObject>());
    if (JSONArrayPtr keys = DataCache::GetJSONArray(CACHE_KEY))
        parameters->Add("containers_id", JSONNodePtr(keys));
    return RequestHandler::Post(PULL_URL, parameters, true)
        .Then([](const std::shared_ptr<APIResponse>& answer) {
            JSONObjectPtr data = answer->Data();
            if (data == nullptr || !data->Has("custom_user_data")) return answer;
            JSONNodePtr values = data["custom_user_data"];
            // Tested before the loop, so a malformed answer fails the promise without changing any
            // value.
            if (JSONNode::IsNullLike(values.get()) || !values->IsObject() || values->IsArray())
                throw Platform::FormatException("The pulled custom_user_data is not a JSON object.");
            // Fetched when the answer arrives, since ForgetRun may have destroyed the earlier
            // instance by then.
            DataSave& self = Instance();
            for (auto [key, value] : *values.AsObject()) {
                self.ListKey(key, false);
                const std::string text = value->ToString();
                // The pulled value replaces a local one. It does not pass through Store, so it
                // neither counts as a write nor triggers a push.
                self._cachedData[key] = text;
                DataCache::CacheValue(DataCacheKey(key), JSONNodePtr(text), -1, TIME_UNIT::Milliseconds,
                                      false);
            }
            return answer;
        });
}

void DataSave::Clear(const std::string& key) {
    Instance()._cachedData.Remove(key);
    DataCache::RemoveOne(DataCacheKey(key));
    Push();
}

void DataSave::ClearCache() {
    DataSave& self = Instance();
    // Memory is emptied first because each Clear pushes what is left: with three listed keys,
    // three pushes go out and none carries a value still waiting to be cleared.
    self._cachedData.Clear();
    const std::vector<std::string> keys = self._cachedKey;
    for (const auto& key : keys) Clear(key);
}

// ---- Push switches -----------------------------------------------------------------------------

void DataSave::SetMaxTimePush(int32_t timePush) {
    // The stored bound is kept here, so SetTimePushEnabled(true) later brings the previous one
    // back.
    if (timePush == std::numeric_limits<int32_t>::max()) {
        DisableTimePush();
        return;
    }
    Statics().timePushEnabled = true;
    Statics().maxTimePush = timePush;
}

void DataSave::SetMaxSetPush(int32_t setPush) {
    if (setPush == std::numeric_limits<int32_t>::max()) {
        DisableSetPush();
        return;
    }
    Statics().setPushEnabled = true;
    Statics().maxSetPush = setPush;
}

void DataSave::DisableTimePush() {
    Statics().timePushEnabled = false;
}
void DataSave::DisableSetPush() {
    Statics().setPushEnabled = false;
}
bool DataSave::TimePushEnabled() {
    return Statics().timePushEnabled;
}
void DataSave::SetTimePushEnabled(bool value) {
    Statics().timePushEnabled = value;
}
bool DataSave::SetPushEnabled() {
    return Statics().setPushEnabled;
}
void DataSave::SetSetPushEnabled(bool value) {
    Statics().setPushEnabled = value;
}
int32_t DataSave::MAX_TIME_PUSH() {
    return Statics().maxTimePush;
}
void DataSave::SetMAX_TIME_PUSH(int32_t value) {
    // Changes the bound alone: the switch stays as it is, and the largest int has no special
    // meaning here, unlike in SetMaxTimePush.
    Statics().maxTimePush = value;
}
int32_t DataSave::MAX_SET_PUSH() {
    return Statics().maxSetPush;
}
void DataSave::SetMAX_SET_PUSH(int32_t value) {
    // Takes effect at the next write; a bound at or below the current count makes that write push,
    // if the switch is on.
    Statics().maxSetPush = value;
}

}  // namespace Pelnor::Services::CustomUserData
