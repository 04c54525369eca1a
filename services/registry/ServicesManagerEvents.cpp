#include "services/registry/ServicesManagerEvents.h"

#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::ServicesManager {

ServicesManagerEvents::StartupEvent ServicesManagerEvents::OnServicesInstantiated{
    ServicesManagerEvents::StartupEvent::Stage::Instantiated};
ServicesManagerEvents::StartupEvent ServicesManagerEvents::OnServicesInitialized{
    ServicesManagerEvents::StartupEvent::Stage::Initialized};

namespace {
struct Subscriptions {
    Platform::Event<> instantiated;
    Platform::Event<> initialized;
};
}  // namespace

Platform::Event<>* ServicesManagerEvents::StartupEvent::Find() const {
    Subscriptions* s = Engine::HostLocal<Subscriptions>::Find();
    if (!s) return nullptr;
    return stage == Stage::Instantiated ? &s->instantiated : &s->initialized;
}

Platform::Event<>& ServicesManagerEvents::StartupEvent::Delegates() const {
    Subscriptions& s = Engine::HostLocal<Subscriptions>::Get();
    return stage == Stage::Instantiated ? s.instantiated : s.initialized;
}

void ServicesManagerEvents::StartupEvent::Invoke() const {
    if (const auto* delegates = Find()) delegates->Invoke();
}

bool ServicesManagerEvents::StartupEvent::Empty() const {
    const auto* delegates = Find();
    return !delegates || delegates->Empty();
}

ServicesManagerEvents::StartupEvent& ServicesManagerEvents::StartupEvent::operator+=(Callback callback) {
    if (const auto* manager = ServicesManager::Instance()) {
        if (stage == Stage::Instantiated && manager->IsInstantiated()) {
            Engine::Debug::LogError(
                "[ServicesManager] Services were already instantiated. You should subscribe to OnServicesInstantiated event on creation.");
            return *this;
        }
        if (stage == Stage::Initialized && manager->IsInitialized()) {
            Engine::Debug::LogError(
                "[ServicesManager] Services were already initialized. You should subscribe to OnServicesInitialized event on creation.");
            return *this;
        }
    }
    // Removed first, so a second subscription moves the callback to the end and it runs once.
    Platform::Event<>& delegates = Delegates();
    delegates -= callback;
    delegates += std::move(callback);
    return *this;
}

ServicesManagerEvents::StartupEvent& ServicesManagerEvents::StartupEvent::operator-=(
    const Callback& callback) {
    if (auto* delegates = Find()) *delegates -= callback;
    return *this;
}

void ServicesManagerEvents::ResetForTests() {
    if (auto* delegates = OnServicesInstantiated.Find()) delegates->Clear();
    if (auto* delegates = OnServicesInitialized.Find()) delegates->Clear();
}

}  // namespace Pelnor::ServicesManager
