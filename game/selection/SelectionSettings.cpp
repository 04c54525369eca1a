/*
 * Resolves the deployment settings at each call and registers the assets' fields for reflection.
 */
#include "game/selection/SelectionSettings.h"

#include "platform/core/Secrets.h"
#include "platform/reflection/Reflect.h"

// The asset's own field is passed as the fallback. The two names given are the type and field
// names registered below, so renaming a field means changing both places.
std::string DeepLinkSettings::UnlockLinkKey() const {
    return Platform::Secrets::Get("DeepLinkSettings", "unlockLinkKey", unlockLinkKey);
}
std::string DeepLinkSettings::UnlockLinkValue() const {
    return Platform::Secrets::Get("DeepLinkSettings", "unlockLinkValue", unlockLinkValue);
}
std::string WebsiteSettings::WebsiteUrl() const {
    return Platform::Secrets::Get("WebsiteSettings", "WEBSITE_URL", WEBSITE_URL);
}

// Both fields are registered by name, separately from the accessors, which may return a secret
// instead.
REFLECT_TYPE(DeepLinkSettings, "DeepLinkSettings", Engine::Asset) {
    field("unlockLinkKey", &Self::unlockLinkKey);
    field("unlockLinkValue", &Self::unlockLinkValue);
}

REFLECT_TYPE(WebsiteSettings, "WebsiteSettings", Engine::Asset) {
    field("WEBSITE_URL", &Self::WEBSITE_URL);
}
