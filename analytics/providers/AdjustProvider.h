// The attribution SDK's provider ("Adjust"): ready once the SDK reports itself enabled. Events do
// not reach the SDK; purchases are tracked with the purchase event token. Main thread.
#pragma once
#include "analytics/hub/IAnalyticsProvider.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AdjustProvider : public IAnalyticsProvider {
public:
    bool IsReady() const override;
    std::string Name() const override { return "Adjust"; }
    void Init(AnalyticsConfigTemplate* config) override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt,
                         const std::string& signature, const std::string& otherInfos) override;
    void SendEvent(const std::string&, float, AnalyticsParameters&) override {}
    void SetUserConsent(bool) override {}
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
