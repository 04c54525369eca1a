// The base of analytics providers: readiness, a name (the key the hub dispatches by), start-up
// with its settings entry, events, purchases and user properties, and callbacks to run once it
// is ready. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsConfigTemplate.h"
#include "analytics/hub/AnalyticsParameters.h"
#include "engine/core/Object.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    virtual bool IsReady() const = 0;
    virtual std::string Name() const = 0;
    virtual void Init(AnalyticsConfigTemplate* config) = 0;
    virtual void SendTransaction(const std::string& productId, const std::string& currencyCode,
                                 int32_t quantity, double unitPrice, const std::string& transactionId,
                                 const std::string& receipt, const std::string& signature,
                                 const std::string& otherInfos) = 0;
    // `parameters` is this provider's own copy of the normalised map: it may change it freely.
    virtual void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) = 0;
    virtual void SetUserConsent(bool) {}
    virtual void SetUserProperty(const std::string&, int32_t) {}
    virtual void SetUserProperty(const std::string&, float) {}
    virtual void SetUserProperty(const std::string&, const std::string&) {}
    virtual void SetUserProperty(const std::string&, bool) {}
    // A text literal is text, never the bool overload.
    void SetUserProperty(const std::string& name, const char* value) {
        SetUserProperty(name, std::string(value));
    }
    virtual void SaveUserProperties() {}
    // The warning of an Init given no settings entry.
    virtual void WarningAboutNullConfig();

    // Runs `callback` now when ready (a null one is ignored), else keeps it (null too) for
    // FlushInitCallBacks.
    void RegisterInitializationCallBack(std::function<void()> callback);

protected:
    // Runs the kept callbacks in order; the list is kept.
    void FlushInitCallBacks();

    Engine::Ref<AnalyticsConfigTemplate> configuration;
    std::vector<std::function<void()>> initCallBacks;
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
