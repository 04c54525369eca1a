// What analytics reads from services of other modules, behind one seam that tests can replace:
// the internal-user (staff) check, the device identifier, the event client's user id, a remote
// settings value and the device's country. By default the staff check, the device identifier and
// the country come from the device services (the country from the location service of the
// registry, "" when none is registered), the remote settings value from the registered remote
// settings service, the user id from the event client's common record ("" before it is
// loaded). Main thread.
#pragma once
#include <memory>
#include <string>

#include "foundation/json/JSONNode.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsLinks {
public:
    virtual ~AnalyticsLinks() = default;
    virtual bool IsPelnorer(const std::string& memberEmail);
    virtual bool CanUseDeviceIdentifier();
    virtual std::string GetDeviceIdentifier();
    virtual std::string TelvantixUserId();
    // The remote settings section `key`, or null (also when no remote settings service is
    // registered).
    virtual Pelnor::Libs::JSON::JSONNodePtr RemoteSettingsValue(const std::string& key);
    // The device's country code ("" when unknown).
    virtual std::string CountryCode();

    // The links in use; null goes back to the defaults.
    static AnalyticsLinks& Current();
    static void Set(std::shared_ptr<AnalyticsLinks> links);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
