/*
 * Turns round starts and ends into events and keeps the progress counters behind them. StartGame
 * stamps the start time and leaves the mode and level on the hub; EndGame reads them back,
 * compares the level with the highest one cleared, updates the counters and stores them. Counts
 * raised by a start stay in memory until a round end writes them. A start must therefore come
 * before its end for time, mode and level to belong to the same round.
 */
#include "analytics/hub/HyperCasualGameEvents.h"

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/CatalogueSupport.h"
#include "analytics/hub/ProvidersNaming.h"
#include "engine/core/HostLocal.h"
#include "foundation/dispatch/GameTimer.h"
#include "foundation/json/JSONObject.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {

using Counters = Platform::Dictionary<std::string, int32_t>;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObject;
using Pelnor::Libs::JSON::JSONObjectPtr;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Tools::Runtime::GameTimer;
using Platform::Value;

// The counters of one run (one host).
struct RoundState : Engine::Object {
    bool loaded = false;
    float timeGameStarted = 0;
    // The first two are keyed by mode; numberOfRetry is keyed by mode and level joined, such as
    // "classic7".
    Counters lastStageCleared, numberOfAttempt, numberOfRetry;
    AnalyticsCenter* hub = nullptr;
};

RoundState& State() {
    return Engine::HostLocal<RoundState>::Get();
}

void Read(const JSONObjectPtr& record, const char* name, Counters& into) {
    // A member that is missing, or that yields no object, leaves the counters as they are, so the
    // other members of the record still load.
    if (!record->Has(name)) return;
    auto object = record[name].AsObject();
    if (!object) return;
    for (auto [key, value] : *object) into[std::string(key)] = value->AsInt();
}

JSONNodePtr Write(const Counters& counters) {
    auto object = std::make_shared<JSONObject>();
    for (const auto& [key, value] : counters) object->Add(key, JSONNodePtr(value));
    return JSONNodePtr(std::move(object));
}

RoundState& Init() {
    RoundState& s = State();
    if (s.loaded) return s;
    // Set even when no record is found: the cache is read once per run, and a later call cannot
    // overwrite counts already changed in memory.
    s.loaded = true;
    if (JSONObjectPtr record = DataCache::GetJSONObject(HyperCasualGameEvents::CACHE_KEY)) {
        Read(record, "numberOfRetries", s.numberOfRetry);
        Read(record, "lastStageCleared", s.lastStageCleared);
        Read(record, "numberOfAttempt", s.numberOfAttempt);
    }
    return s;
}

// Adds the key with `initial` when it is missing and leaves an existing value alone. The result
// refers into the map, so a caller can count through it.
int32_t& Entry(Counters& counters, const std::string& key, int32_t initial) {
    if (!counters.ContainsKey(key)) counters.Add(key, initial);
    return counters[key];
}

AnalyticsCenter::Providers WithoutAmplitude() {
    return AnalyticsCenter::GetGamePlayProviders(ProvidersNaming::AMPLITUDE);
}

}  // namespace

std::string ToString(COMPLETION_STATUS status) {
    // A value outside the enum comes out as its number, so 7 gives "7".
    return status == COMPLETION_STATUS::COMPLETE ? "COMPLETE"
           : status == COMPLETION_STATUS::FAIL   ? "FAIL"
                                                 : std::to_string(static_cast<int32_t>(status));
}

AnalyticsCenter* HyperCasualGameEvents::analyticsCenter() {
    RoundState& s = State();
    // A found hub is kept for the rest of the run; a null result is not, so the lookup is repeated
    // on the next call.
    if (!s.hub) s.hub = Catalogue::FindHub();
    return s.hub;
}

void HyperCasualGameEvents::StartGame(const std::string& modeName, int32_t level,
                                      const AnalyticsParameters* customParameters) {
    StartGame(modeName, level, std::string(), customParameters);
}

void HyperCasualGameEvents::StartGame(const std::string& modeName, int32_t level, const std::string& skinName,
                                      const AnalyticsParameters* customParameters) {
    RoundState& s = Init();
    AnalyticsCenter* hub = analyticsCenter();
    if (!hub) return;
    s.timeGameStarted = GameTimer::GetTime();
    hub->lastLevelStarted = level;
    hub->lastModeNameStarted = modeName;

    const std::string retryKey = modeName + std::to_string(level);
    // The three entries lie in three different maps, so adding one cannot disturb a reference into
    // another.
    int32_t& attempts = Entry(s.numberOfAttempt, modeName, 0);
    int32_t& retries = Entry(s.numberOfRetry, retryKey, 0);
    // The default of -1 lies below level 0, so level 0 of a new mode counts as not yet cleared.
    const int32_t cleared = Entry(s.lastStageCleared, modeName, -1);
    // With 3 as the highest level cleared, starting level 4 is an attempt, while starting 3 or 2
    // is a retry of that level.
    if (cleared < level)
        ++attempts;
    else
        ++retries;
    const int32_t attemptCount = s.numberOfAttempt[modeName], retryCount = s.numberOfRetry[retryKey];

    if (!skinName.empty())
        hub->SendEvent(PLAY_SKIN, WithoutAmplitude(), 1,
                       AnalyticsParameters{{"name", Value::From(skinName)}});
    AnalyticsParameters parameters{
        {"skin name", Value::From(skinName.empty() ? std::string("NONE") : skinName)},
        {"attempt", Value::From(attemptCount)},
        {"retry", Value::From(retryCount)}};
    // Merged last, so a custom "attempt" or "retry" cannot replace the counted one.
    Catalogue::AddCustom(parameters, customParameters);
    hub->SendGamePlayEvent(GAME_STARTED, 1, parameters);
}

void HyperCasualGameEvents::EndGameSuccess(float score, const AnalyticsParameters* customParameters) {
    EndGame(COMPLETION_STATUS::COMPLETE, score, std::string(), 100, customParameters);
}

void HyperCasualGameEvents::EndGameFailed(const std::string& deathItem, int32_t completionRate,
                                          const AnalyticsParameters* customParameters) {
    // A failed round carries no score of its own: -1 goes out in both "end game" and "game score".
    EndGame(COMPLETION_STATUS::FAIL, -1, deathItem, completionRate, customParameters);
}

void HyperCasualGameEvents::EndGame(COMPLETION_STATUS status, float score, const std::string& deathItem,
                                    int32_t completionRate, const AnalyticsParameters* customParameters) {
    // Needed even when the round end is the first use in a run: without the load, the record
    // written below would replace the stored counters with fresh ones.
    RoundState& s = Init();
    AnalyticsCenter* hub = analyticsCenter();
    if (!hub) return;
    // Taken before any sending or storing, so that work does not lengthen the round. With no start
    // in this run the start time is 0 and this is the whole timer reading.
    const float elapsed = GameTimer::GetTime() - s.timeGameStarted;

    AnalyticsParameters parameters{
        {"score", Value::From(score)},
        {"status", Value::From(ToString(status))},
        {"death item", Value::From(deathItem.empty() ? std::string("NONE") : deathItem)},
        {"completion", Value::From(completionRate)},
        {"time", Value::From(elapsed)}};
    Catalogue::AddCustom(parameters, customParameters);
    hub->SendGamePlayEvent(GAME_ENDED, 1, parameters);
    hub->SendEvent(GAME_SCORE, WithoutAmplitude(), 1, AnalyticsParameters{{"score", Value::From(score)}});

    // A round ended without a start in this run counts from fresh entries rather than failing.
    const std::string& mode = hub->lastModeNameStarted;
    const int32_t level = hub->lastLevelStarted;
    // The same comparison as in StartGame. The cleared level does not change between the two, so a
    // round counted as an attempt at its start is reported as one here.
    if (Entry(s.lastStageCleared, mode, -1) < level) {
        // Sent before the reset below. Two failures and then a success on a new level send 1, 2
        // and 3, after which the count returns to 0.
        hub->SendEvent(GAME_ATTEMPT, WithoutAmplitude(),
                       static_cast<float>(Entry(s.numberOfAttempt, mode, 0)));
        if (status == COMPLETION_STATUS::COMPLETE) {
            hub->SendEvent(GAME_REACHED, WithoutAmplitude(), 1);
            // Only the highest level is kept: clearing 5 when the mark was 2 makes later starts of
            // 3 and 4 retries.
            s.lastStageCleared[mode] = level;
            s.numberOfAttempt[mode] = 0;
            hub->SetUserProperty(GAME_REACHED, level, WithoutAmplitude());
        }
    } else {
        hub->SendEvent(GAME_RETRY, WithoutAmplitude(), 1);
    }

    // Built after the updates above, so a success is stored with its new level and reset count.
    // The member names must match those Init reads.
    auto record = std::make_shared<JSONObject>();
    record->Add("numberOfRetries", Write(s.numberOfRetry));
    record->Add("lastStageCleared", Write(s.lastStageCleared));
    record->Add("numberOfAttempt", Write(s.numberOfAttempt));
    DataCache::CacheJSONObject(CACHE_KEY, JSONObjectPtr(std::move(record)), -1,
                               Pelnor::Services::DevTools::Cache::TIME_UNIT::Milliseconds, false);

    hub->SendEvent(GAME_TIME, WithoutAmplitude(), elapsed);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
