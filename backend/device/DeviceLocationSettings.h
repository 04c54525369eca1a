// Where the device location service asks, and how long it waits: the settings asset
// "Location/DeviceLocationSettings". Both addresses ship empty: until a user sets them the
// service asks nothing and reports failure.
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"

namespace Pelnor::Services::ExternalServices::Location {

class DeviceLocationSettings : public Engine::Asset {
public:
    static inline const std::string ResourcePath = "Location/DeviceLocationSettings";

    // The public-IP echo: answers the caller's IPv4 address as plain text (https, path "/").
    std::string IpAddressUrl;
    // The geolocation service's base address; the request is this + "/json.gp?ip=" + address.
    std::string LocationServiceUrl;
    // Every request ends after this long, answered or not.
    int32_t RequestTimeoutSeconds = 10;
};

}  // namespace Pelnor::Services::ExternalServices::Location
