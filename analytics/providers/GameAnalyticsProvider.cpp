#include "analytics/providers/GameAnalyticsProvider.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "platform/sdks/GameAnalyticsSdk.h"

namespace Pelnor::Services::ExternalServices::Analytics {

void GameAnalyticsProvider::Init(AnalyticsConfigTemplate* config) {
    if (!config) {
        WarningAboutNullConfig();
        return;
    }
    configuration = config;
    if (auto* home = Engine::SceneObject::Create("GameAnalytics")) Engine::DontDestroyOnLoad(home);
    Platform::Sdks::GameAnalyticsSdk().Initialize();
    FlushInitCallBacks();
}

void GameAnalyticsProvider::SendEvent(const std::string& key, float value, AnalyticsParameters&) {
    Platform::Sdks::GameAnalyticsSdk().NewDesignEvent(key, value);
}

int32_t GameAnalyticsProvider::AmountInCents(double unitPrice) {
    const double cents = std::round(unitPrice * 100.0);
    // Out of range (or not a number): clamped rather than undefined.
    if (!(cents > std::numeric_limits<int32_t>::min()))
        return std::isnan(cents) ? 0 : std::numeric_limits<int32_t>::min();
    if (cents >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(cents);
}

void GameAnalyticsProvider::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                            int32_t, double unitPrice, const std::string&,
                                            const std::string& receipt, const std::string& signature,
                                            const std::string&) {
    Platform::Sdks::GameAnalyticsBusinessEvent event;
    event.currency = currencyCode;
    event.amount = AmountInCents(unitPrice);
    event.itemType = "IAP";
    event.itemId = productId;
    event.receipt = receipt;
    event.signature = signature;
    Platform::Sdks::GameAnalyticsSdk().NewBusinessEventGooglePlay(event);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
