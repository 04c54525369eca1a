// The round events of the standard catalogue: "start game" and "end game" with their companions,
// and per game mode the highest level cleared, the attempts above it and the retries at or below
// it, kept in the data cache record "HC_GAME_EVENTS_CACHEKEY" and stored at every round end.
// Counters load once per run, on first use. Main thread.
#pragma once
#include <cstdint>
#include <string>

#include "analytics/hub/AnalyticsParameters.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsCenter;

enum class COMPLETION_STATUS : int32_t { FAIL = 0, COMPLETE = 1 };
std::string ToString(COMPLETION_STATUS status);

class HyperCasualGameEvents {
public:
    static inline const std::string CACHE_KEY = "HC_GAME_EVENTS_CACHEKEY";
    static constexpr const char* PLAY_SKIN = "play skin";
    static constexpr const char* GAME_STARTED = "start game";
    static constexpr const char* GAME_ENDED = "end game";
    static constexpr const char* GAME_ATTEMPT = "game attempt";
    static constexpr const char* GAME_REACHED = "game reached";
    static constexpr const char* GAME_RETRY = "game retry";
    static constexpr const char* GAME_SCORE = "game score";
    static constexpr const char* GAME_TIME = "game time";

    static void StartGame(const std::string& modeName, int32_t level,
                          const AnalyticsParameters* customParameters = nullptr);
    // An empty skin name is no skin.
    static void StartGame(const std::string& modeName, int32_t level, const std::string& skinName,
                          const AnalyticsParameters* customParameters);
    static void EndGameSuccess(float score, const AnalyticsParameters* customParameters = nullptr);
    static void EndGameFailed(const std::string& deathItem, int32_t completionRate,
                              const AnalyticsParameters* customParameters = nullptr);
    // An empty death item is sent as "NONE".
    static void EndGame(COMPLETION_STATUS status, float score, const std::string& deathItem,
                        int32_t completionRate, const AnalyticsParameters* customParameters = nullptr);

    // The hub, from the services manager once it answers (null, logged, before).
    static AnalyticsCenter* analyticsCenter();
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
