// What analytics reads from services of other modules, behind one seam that tests can replace:
// the internal-user (staff) check, the device identifier, the event client's user id, a remote
// settings value, the device's country and location, the advertising identifier and the selected
// application's slug. By default the staff check, the device identifier and the country come from
// the device services (the country from the location service of the registry, "" when none is
// registered), the location and the advertising identifier from the registry's services, the slug
// from the backend's application selection, the remote settings value from the registered remote
// settings service, the user id from the event client's common record ("" before it is
// loaded). Main thread.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "foundation/json/JSONNode.h"
#include "platform/async/Task.h"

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

    // What the location service knows of the device ("" where it knows nothing).
    struct LocationData {
        std::string Country, CountryCode, Continent, Region, City;
    };
    // From the registered location service, which first fetches it when it has none yet; none
    // without that service or when the fetch fails.
    virtual Platform::Task<std::optional<LocationData>> FetchLocationData();
    // The advertising identifier service's answer ("" when unknown); none without that service.
    virtual std::optional<std::string> AdvertisingId();
    // The selected application's slug, "" when none is selected.
    virtual std::string ApplicationSlug();

    // The links in use; null goes back to the defaults.
    static AnalyticsLinks& Current();
    static void Set(std::shared_ptr<AnalyticsLinks> links);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
