// The game analytics SDK's provider ("GameAnalytics"): always ready. Events become design events
// (key and value only); purchases become store business events in cents. Main thread.
#pragma once
#include "analytics/hub/IAnalyticsProvider.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class GameAnalyticsProvider : public IAnalyticsProvider {
public:
    bool IsReady() const override { return true; }
    std::string Name() const override { return "GameAnalytics"; }
    void Init(AnalyticsConfigTemplate* config) override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt,
                         const std::string& signature, const std::string& otherInfos) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override;

    // The price in cents, rounded to the nearest (0.29 is 29, where truncation gave 28).
    static int32_t AmountInCents(double unitPrice);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
