#include "services/registry/ServicesManagerEvents.h"

#include "engine/log/Debug.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::ServicesManager {

ServicesManagerEvents::StartupEvent ServicesManagerEvents::OnServicesInstantiated{
    ServicesManagerEvents::StartupEvent::Stage::Instantiated};
ServicesManagerEvents::StartupEvent ServicesManagerEvents::OnServicesInitialized{
    ServicesManagerEvents::StartupEvent::Stage::Initialized};

ServicesManagerEvents::StartupEvent& ServicesManagerEvents::StartupEvent::operator+=(Callback callback) {
    if (const auto* manager = ServicesManager::Instance()) {
        if (stage == Stage::Instantiated && manager->IsInstantiated()) {
            Engine::Debug::LogError(
                "[ServicesManager] Services were already instantiated. You should subscribe to "
                "OnServicesInstantiated "
                "event on creation.");
            return *this;
        }
        if (stage == Stage::Initialized && manager->IsInitialized()) {
            Engine::Debug::LogError(
                "[ServicesManager] Services were already initialized. You should subscribe to "
                "OnServicesInitialized "
                "event on creation.");
            return *this;
        }
    }
    // Removed first, so a second subscription moves the callback to the end and it runs once.
    delegates -= callback;
    delegates += std::move(callback);
    return *this;
}

ServicesManagerEvents::StartupEvent& ServicesManagerEvents::StartupEvent::operator-=(
    const Callback& callback) {
    delegates -= callback;
    return *this;
}

void ServicesManagerEvents::ResetForTests() {
    OnServicesInstantiated.delegates.Clear();
    OnServicesInitialized.delegates.Clear();
}

}  // namespace Pelnor::ServicesManager
