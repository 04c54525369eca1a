// What the backend's services report to the analytics hub above them, behind one seam: gameplay
// events with their parameters (the remote settings' load report, the consent events) and text
// user properties. Analytics installs its links when the program starts, so every program that
// holds analytics uses the hub of the services registry; tests may replace them. Without any links
// (a program without analytics) there is no hub, as when the registry holds none, and the reports
// are left out. Main thread.
//
//   auto& hub = HubLinks::Current();
//   if (hub.HasHub()) hub.SendGamePlayEvent("remotesettings", 1.0f, parameters);
#pragma once
#include <string>

#include "foundation/singletons/LinksSlot.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Value.h"

namespace Pelnor::Services::ExternalServices {

class HubLinks : public Pelnor::Tools::Class::LinksSlot<HubLinks> {
public:
    // The hub's own parameter map: text keys to values, in insertion order.
    using Parameters = Platform::Dictionary<std::string, Platform::Value>;

    virtual ~HubLinks() = default;
    // Whether the services registry holds the hub; what the registry throws goes to the caller.
    virtual bool HasHub();
    // To the hub's gameplay providers (the hub may normalise `parameters` in place); nothing
    // without a hub.
    virtual void SendGamePlayEvent(const std::string& key, float value, Parameters& parameters);
    // For the hub's gameplay providers; nothing without a hub.
    virtual void SetUserProperty(const std::string& key, const std::string& value);
};

}  // namespace Pelnor::Services::ExternalServices
