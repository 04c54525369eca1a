/*
 * Takes the address from the settings, adds the unlock mark if due and passes it to the browser.
 */
#include "game/selection/GoToWebsite.h"

#include "engine/log/Debug.h"
#include "platform/device/Device.h"
#include "services/cache/DataCache.h"

void GoToWebsite::OnClick() {
    std::string url = settings ? settings->WebsiteUrl() : std::string();
    if (url.empty()) {
        Engine::Debug::LogWarning("The game's web page is not configured; nothing to open.");
        return;
    }
    // The leading "&" relies on the address already having a query: "?a=1" becomes
    // "?a=1&unlocked=true".
    if (Pelnor::Services::DevTools::Cache::DataCache::GetBool("easter_egg")) url += "&unlocked=true";
    Platform::Device::Browser::OpenURL(url);
}
