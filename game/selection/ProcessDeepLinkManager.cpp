/*
 * Turns incoming deep links into the stored unlock flags. Awake makes the first manager the
 * process's instance, subscribes it and passes the launch link through the same handler as later
 * ones. The handler keeps each link, tests it with IsUnlockLink and writes the flags that the pick
 * screen polls.
 */
#include "game/selection/ProcessDeepLinkManager.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "platform/device/Device.h"
#include "services/cache/DataCache.h"

using Pelnor::Services::DevTools::Cache::DataCache;

namespace {
Engine::Ref<ProcessDeepLinkManager> instance;

Platform::Delegate<void(std::string)> Handler(ProcessDeepLinkManager* self) {
    return Platform::Delegate<void(std::string)>(self, &ProcessDeepLinkManager::onDeepLinkActivated);
}
}  // namespace

ProcessDeepLinkManager* ProcessDeepLinkManager::Instance() {
    return instance.get();
}

void ProcessDeepLinkManager::Awake() {
    // A second manager, as when a stage is loaded again, removes itself before subscribing, so
    // each link is handled once.
    if (instance && instance.get() != this) {
        Engine::Destroy(sceneObject());
        return;
    }
    instance = this;
    registered = true;
    Platform::Device::DeepLinks::Activated() += Handler(this);
    const std::string launch = Platform::Device::DeepLinks::LaunchUrl();
    if (!launch.empty())
        onDeepLinkActivated(launch);
    else
        deeplinkURL = "[none]";
    Engine::DontDestroyOnLoad(sceneObject());
}

// The notice is process-wide: a destroyed manager must not hear it any more.
void ProcessDeepLinkManager::OnDestroy() {
    // Awake sets the flag just for the manager that subscribed; a duplicate has nothing to remove.
    if (!registered) return;
    Platform::Device::DeepLinks::Activated() -= Handler(this);
}

bool ProcessDeepLinkManager::IsUnlockLink(const std::string& url, const std::string& key,
                                          const std::string& value) {
    // Unset settings must not turn "?=" into an unlock link.
    if (key.empty() || value.empty()) return false;
    const size_t mark = url.find('?');
    if (mark == std::string::npos) return false;
    std::string_view query(url);
    query.remove_prefix(mark + 1);
    // Text after a second "?" is dropped, and below so is text after a second "=". For key "k" and
    // value "v", "app?k=v" matches, while "app?k=v&z=1" leaves "v&z" as the value and does not.
    query = query.substr(0, query.find('?'));
    const size_t equals = query.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view rest = query.substr(equals + 1);
    rest = rest.substr(0, rest.find('='));
    return query.substr(0, equals) == key && rest == value;
}

void ProcessDeepLinkManager::onDeepLinkActivated(std::string url) {
    deeplinkURL = std::move(url);
    const DeepLinkSettings* pair = settings.get();
    if (!pair || !IsUnlockLink(deeplinkURL, pair->UnlockLinkKey(), pair->UnlockLinkValue())) return;
    Engine::Debug::Log("ACTIVATING EASTER EGG");
    DataCache::SetBool("easter_egg", true);
    // Without this the pick screen, having set "handle" on an earlier frame, would not look at the
    // unlock until its next Start.
    DataCache::SetBool("handle", false);
    DataCache::Save();
}
