/*
 * Each call is first kept in a public list and then echoed through Debug, so the lists fill even
 * while no debug sink is set.
 */
#include "platform/sdks/AttributionSdk.h"

#include "platform/core/Format.h"
#include "platform/sdks/SdkLog.h"

namespace Platform::Sdks {

void DesktopAttributionSdk::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    sessionParameters.emplace_back(key, value);
    Debug("attribution: session parameter " + key + " = " + value);
}

void DesktopAttributionSdk::Start(const AttributionConfig& config) {
    starts.push_back(config);
    started = true;
    Debug(std::string("attribution: start (") + (config.production ? "production" : "sandbox") + ")");
}

void DesktopAttributionSdk::TrackEvent(const AttributionEvent& event) {
    events.push_back(event);
    std::string line = "attribution: event " + event.eventToken;
    // Revenue 4.99 in USD adds " revenue 4.99 USD"; without hasRevenue, both amount and currency
    // stay out of the line.
    if (event.hasRevenue)
        line += " revenue " + Format::Double(event.revenue, Culture::Invariant()) + " " + event.currency;
    Debug(line);
}

}  // namespace Platform::Sdks
