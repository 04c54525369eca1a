// Deployment settings of fighter selection. Both assets ship with empty values: the real ones
// are secrets, set on the device through Platform::Secrets (KERNIX_DEEP_LINK_SETTINGS_...,
// KERNIX_WEBSITE_SETTINGS_WEBSITE_URL, or the secrets file) and never logged.
#pragma once
#include <string>

#include "engine/assets/Asset.h"

// The deep link's query pair that unlocks the hidden fighter ("Game/DeepLinkSettings").
class DeepLinkSettings : public Engine::Asset {
public:
    std::string unlockLinkKey;
    std::string unlockLinkValue;

    // The values in force: the secret when one is set, else the asset's own.
    std::string UnlockLinkKey() const;
    std::string UnlockLinkValue() const;
};

// The game's web page, a signed address with its token ("Game/WebsiteSettings").
class WebsiteSettings : public Engine::Asset {
public:
    std::string WEBSITE_URL;

    std::string WebsiteUrl() const;
};
