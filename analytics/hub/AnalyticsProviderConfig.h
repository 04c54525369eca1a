// The analytics settings asset "Analytics/AnalyticsConfig": one entry per settings kind, sorted
// by name. Loaded once (a missing asset gives every kind with its constructor defaults, so the
// gameplay list is "Facebook", "GameAnalytics", "GoogleTelvantix" and the UA list
// "GoogleTelvantix"). Never written on the device. Main thread.
#pragma once
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsConfigTemplate.h"
#include "engine/assets/Asset.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsProviderConfig : public Engine::Asset {
public:
    static constexpr const char* filePath = "Analytics";
    static constexpr const char* fileName = "AnalyticsConfig";

    std::vector<Engine::Ref<AnalyticsConfigTemplate>> configurations;

    // The loaded asset, its entries rebuilt on first use (loaded again once it is unloaded).
    static AnalyticsProviderConfig* Instance();
    // Rebuilds `configurations`: per settings kind, the asset's first entry of exactly that kind,
    // else a loaded settings object of it, else a new one; then sorted by name (ordinal).
    void SetupConfiguration();
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
