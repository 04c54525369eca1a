// The install-attribution SDK of the phone, as the attribution provider calls it. Phones bind the
// real SDK behind IAttributionSdk; a desktop has none, so DesktopAttributionSdk records the calls
// and writes them as debug lines. Tests put a recording fake in place with AttributionSdkSlot::Set.
// Main thread.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdks/SdkSlot.h"

namespace Platform::Sdks {

struct AttributionConfig {
    std::string appToken;
    bool production = false;  // sandbox otherwise
    std::string logLevel = "error";
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = false;
};

struct AttributionEvent {
    std::string eventToken;
    std::vector<std::pair<std::string, std::string>> callbackParameters;  // in the order added
    bool hasRevenue = false;
    double revenue = 0;
    std::string currency;
    std::string transactionId;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // Whether the SDK is started and tracking.
    virtual bool IsEnabled() const = 0;
    virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

class DesktopAttributionSdk : public IAttributionSdk {
public:
    bool IsEnabled() const override { return started; }
    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
    void Start(const AttributionConfig& config) override;
    void TrackEvent(const AttributionEvent& event) override;

    std::vector<std::pair<std::string, std::string>> sessionParameters;
    std::vector<AttributionConfig> starts;
    std::vector<AttributionEvent> events;

private:
    bool started = false;
};

// The SDK in use (tests: AttributionSdkSlot::Set(fake)).
using AttributionSdkSlot = SdkSlot<IAttributionSdk, DesktopAttributionSdk>;
inline IAttributionSdk& AttributionSdk() {
    return AttributionSdkSlot::Get();
}

}  // namespace Platform::Sdks
