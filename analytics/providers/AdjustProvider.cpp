/*
 * Starts the attribution SDK and reports purchases to it. Init checks and keeps its settings,
 * builds the user id, starts the SDK and then runs the waiting callbacks; SendTransaction later
 * takes its event token from the kept settings. Readiness is asked of the SDK itself, so there is
 * no flag here to keep in step.
 */
#include "analytics/providers/AdjustProvider.h"

#include "analytics/hub/AnalyticsLinks.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/sdks/AttributionSdk.h"

namespace Pelnor::Services::ExternalServices::Analytics {

bool AdjustProvider::IsReady() const {
    return Platform::Sdks::AttributionSdk().IsEnabled();
}

void AdjustProvider::Init(AnalyticsConfigTemplate* config) {
    // A null entry and one of another kind both give null. The SDK is then not started and the
    // waiting callbacks are not run.
    auto* settings = dynamic_cast<AdjustAnalyticsConfig*>(config);
    if (!settings) {
        WarningAboutNullConfig();
        return;
    }
    configuration = config;
    // The SDK's home: one object kept across stage loads, started by hand below.
    if (auto* home = Engine::SceneObject::Create("Adjust")) Engine::DontDestroyOnLoad(home);

    Platform::Sdks::AttributionConfig sdkConfig;
    sdkConfig.appToken = settings->AdjustAppTokenAndroid;
    sdkConfig.production = settings->ForProduction;
    sdkConfig.logLevel = "error";
    sdkConfig.sendInBackground = true;
    sdkConfig.eventBuffering = true;
    sdkConfig.launchDeferredDeeplink = true;

    auto& links = AnalyticsLinks::Current();
    // The separator is there even without a device id: user "u1" and device "d9" give "u1|d9", and
    // a device id that is empty or may not be used gives "u1|".
    std::string userId = links.TelvantixUserId() + "|";
    if (links.CanUseDeviceIdentifier()) {
        const std::string deviceId = links.GetDeviceIdentifier();
        if (!deviceId.empty())
            userId += deviceId;
        else
            Engine::Debug::LogError("Pelnor device Id not found.");
    }
    Engine::Debug::Log("[Adjust] Set User Id to: " + userId);
    auto& sdk = Platform::Sdks::AttributionSdk();
    // Added before Start, so the id is already in place when the SDK begins its session.
    sdk.AddSessionCallbackParameter("user_id_concat", userId);
    sdk.Start(sdkConfig);
    FlushInitCallBacks();
}

// The two unnamed arguments, receipt and signature, are not passed on to the SDK.
void AdjustProvider::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                     int32_t quantity, double unitPrice, const std::string& transactionId,
                                     const std::string&, const std::string&, const std::string& otherInfos) {
    // The settings are in place only after Init has accepted them, hence the null check on the
    // next use.
    auto* settings = dynamic_cast<AdjustAnalyticsConfig*>(configuration.get());
    Platform::Sdks::AttributionEvent event;
    event.eventToken = settings ? settings->AdjustIAPEventTokenAndroid : std::string();
    event.callbackParameters.emplace_back("product_id", productId);
    event.callbackParameters.emplace_back("quantity", std::to_string(quantity));
    // Sent text is invariant: a comma culture would give the backend "4,99".
    event.callbackParameters.emplace_back(
        "unit_price", Platform::Format::General(unitPrice, 15, Platform::Culture::Invariant()));
    event.hasRevenue = true;
    // Revenue is the total: 3 items at 4.99 give 14.97, while "unit_price" stays 4.99.
    event.revenue = unitPrice * quantity;
    event.currency = currencyCode;
    event.transactionId = transactionId;
    event.callbackParameters.emplace_back("other_infos", otherInfos);
    Platform::Sdks::AttributionSdk().TrackEvent(event);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
