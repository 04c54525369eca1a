// The analytics hub as the advertising-identifier service's analytics: gameplay events and text
// user properties go to AnalyticsCenter as they come. The finder IdfaAnalytics uses until a test
// replaces it answers with the adapter over the registry's hub.
//
//   IdfaAnalyticsHub adapter(*hub);
//   adapter.SendGamePlayEvent("idfa consent show", 1, {});
//
// Main thread.
#pragma once
#include <string>

#include "analytics/hub/AnalyticsCenter.h"
#include "backend/device/IdfaAnalytics.h"

namespace Pelnor::IDFA {

class IdfaAnalyticsHub : public IdfaAnalytics {
public:
    using AnalyticsCenter = Services::ExternalServices::Analytics::AnalyticsCenter;

    explicit IdfaAnalyticsHub(AnalyticsCenter& hub) : hub(&hub) {}

    void SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

    // The adapter over the hub the registry holds, kept while the host lives; null when the
    // registry has not made its services or holds no hub.
    static IdfaAnalytics* FromRegistry();

private:
    AnalyticsCenter* hub;
};

}  // namespace Pelnor::IDFA
