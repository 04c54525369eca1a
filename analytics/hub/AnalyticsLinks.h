// What analytics reads from services of other modules, behind one seam so each call can be bound
// where that service lives: the internal-user (staff) check, the device identifier, the event
// client's user id, a remote settings value and the device's country. The remote settings value
// comes from the registered remote settings service; the other defaults answer as those services
// answer when they have nothing to give: not staff, the identifier may not be used, no user id,
// no country. Main thread.
#pragma once
#include <memory>
#include <string>

#include "foundation/json/JSONNode.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsLinks {
public:
    virtual ~AnalyticsLinks() = default;
    virtual bool IsPelnorer(const std::string& /*memberEmail*/) { return false; }
    virtual bool CanUseDeviceIdentifier() { return false; }
    virtual std::string GetDeviceIdentifier() { return {}; }
    virtual std::string TelvantixUserId() { return {}; }
    // The remote settings section `key`, or null (also when no remote settings service is
    // registered).
    virtual Pelnor::Libs::JSON::JSONNodePtr RemoteSettingsValue(const std::string& key);
    // The device's country code ("" when unknown).
    virtual std::string CountryCode() { return {}; }

    // The links in use; null goes back to the defaults.
    static AnalyticsLinks& Current();
    static void Set(std::shared_ptr<AnalyticsLinks> links);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
