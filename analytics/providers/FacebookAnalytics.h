// The social network SDK's provider ("Facebook"): ready once the SDK reports itself initialised.
// Events become app events with the hub's parameters; purchases log the unit price. Main thread.
#pragma once
#include "analytics/hub/IAnalyticsProvider.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class FacebookAnalytics : public IAnalyticsProvider {
public:
    bool IsReady() const override;
    std::string Name() const override { return "Facebook"; }
    void Init(AnalyticsConfigTemplate* config) override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt,
                         const std::string& signature, const std::string& otherInfos) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override;
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
