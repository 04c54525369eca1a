#include "analytics/providers/FacebookAnalytics.h"

#include "analytics/providers/FbWraper.h"
#include "platform/sdks/SocialSdk.h"

namespace Pelnor::Services::ExternalServices::Analytics {

bool FacebookAnalytics::IsReady() const {
    return Platform::Sdks::SocialSdk().IsInitialized();
}

void FacebookAnalytics::Init(AnalyticsConfigTemplate* config) {
    if (!config) {
        WarningAboutNullConfig();
        return;
    }
    configuration = config;
    Pelnor::Tools::Facebook::FbWraper::Init();
    FlushInitCallBacks();
}

void FacebookAnalytics::SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) {
    Platform::Sdks::SocialSdk().LogAppEvent(key, value, parameters);
}

void FacebookAnalytics::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                        int32_t quantity, double unitPrice, const std::string& transactionId,
                                        const std::string& receipt, const std::string& signature,
                                        const std::string& otherInfos) {
    AnalyticsParameters parameters;
    parameters.Add("productId", Platform::Value::From(productId));
    parameters.Add("quantity", Platform::Value::From(quantity));
    parameters.Add("unitPrice", Platform::Value::From(unitPrice));
    parameters.Add("transactionId", Platform::Value::From(transactionId));
    parameters.Add("receipt", Platform::Value::From(receipt));
    parameters.Add("signature", Platform::Value::From(signature));
    parameters.Add("otherInfos", Platform::Value::From(otherInfos));
    Platform::Sdks::SocialSdk().LogPurchase(static_cast<float>(unitPrice), currencyCode, parameters);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
