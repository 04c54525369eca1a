/*
 * Calls are recorded in public members and echoed as debug lines, with nothing sent anywhere.
 */
#include "platform/sdks/GameAnalyticsSdk.h"

#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/sdks/SdkLog.h"

namespace Platform::Sdks {

void DesktopGameAnalyticsSdk::Initialize() {
    ++initializations;
    Debug("game analytics: initialize");
}

void DesktopGameAnalyticsSdk::NewDesignEvent(const std::string& eventId, float value) {
    designEvents.emplace_back(eventId, value);
    Debug("game analytics: design " + eventId + " " + Format::Single(value, Culture::Invariant()));
}

void DesktopGameAnalyticsSdk::NewBusinessEventGooglePlay(const GameAnalyticsBusinessEvent& event) {
    businessEvents.push_back(event);
    // The amount is printed as the hundredths it is held in: a price of 4.99 USD, amount 499,
    // reads "499 USD".
    Debug("game analytics: business " + event.itemId + " " + std::to_string(event.amount) + " " +
          event.currency);
}

}  // namespace Platform::Sdks
