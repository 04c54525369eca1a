// Where the publisher-identity API is: the settings asset "SmurfSettings". The address ships
// empty; until a user sets it the identity calls send nothing and fail.
//
//   SmurfSettings::Instance()->BaseUrl = "https://identities.studio.example";
//
// Main thread.
#pragma once
#include <string>

#include "foundation/singletons/AssetSingleton.h"

namespace Pelnor::Services::Cirrane::Smurf {

class SmurfSettings : public Tools::KernixData::AssetSingleton<SmurfSettings> {
public:
    // The API's base address (https; plain http only on this machine), without a trailing "/".
    // The member token goes to it as to the backend.
    std::string BaseUrl;

    void OnInit() override {}
};

}  // namespace Pelnor::Services::Cirrane::Smurf
