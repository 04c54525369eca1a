// The providers the hub makes, in their fixed order: the table stands in for a scan of the SDK's
// modules. The event client's provider comes first when it is part of the build.
#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/providers/AdjustProvider.h"
#include "analytics/providers/FacebookAnalytics.h"
#include "analytics/providers/GameAnalyticsProvider.h"
#include "analytics/telvantix/GoogleTelvantix.h"

namespace Pelnor::Services::ExternalServices::Analytics {

std::vector<AnalyticsCenter::ProviderFactory> AnalyticsCenter::RegisteredProviders() {
    return {
        [] { return std::make_unique<Pelnor::Services::Analytics::GoogleTelvantix>(); },
        [] { return std::make_unique<AdjustProvider>(); },
        [] { return std::make_unique<FacebookAnalytics>(); },
        [] { return std::make_unique<GameAnalyticsProvider>(); },
    };
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
