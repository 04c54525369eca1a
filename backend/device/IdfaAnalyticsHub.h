// The analytics hub as the advertising-identifier service's analytics: gameplay events and text
// user properties go to the hub through the hub links as they come. The finder IdfaAnalytics uses
// until a test replaces it answers with this adapter while the registry holds a hub.
//
//   IdfaAnalyticsHub adapter;
//   adapter.SendGamePlayEvent("idfa consent show", 1, {});
//
// Main thread.
#pragma once
#include <string>

#include "backend/device/IdfaAnalytics.h"

namespace Pelnor::IDFA {

class IdfaAnalyticsHub : public IdfaAnalytics {
public:
    void SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;

    // The adapter, kept while the host lives; null when the registry has not made its services
    // or holds no hub.
    static IdfaAnalytics* FromRegistry();
};

}  // namespace Pelnor::IDFA
