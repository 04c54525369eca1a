// The SDK's start-up registry: one scene component on an object of the first game stage. When
// its object is created it makes every service its settings asset lists (an existing scene
// component, a new component on a child object, or a plain object, by resolved type name),
// registers each under its key, and starts them strictly one after another in list order: a
// synchronous service is done when Init returns, an asynchronous one when it raises
// OnInitialized (or when its time-out, in scaled game time, fires). Then it raises
// ServicesManagerEvents::OnServicesInitialized. Every log line goes to the engine log.
//
// Stage data: in the builder of the stage that holds it,
//   Pelnor::ServicesManager::ServicesManager::CreateInStage();   // with the shipped settings asset
// Elsewhere:
//   auto* hub = ServicesManager::Instance()->GetService<AnalyticsCenter>();
//
// The manager owns the services for the whole run and never destroys them. Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "platform/core/Delegate.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Exceptions.h"
#include "platform/reflection/Type.h"
#include "services/registry/IService.h"
#include "services/registry/IServiceAsync.h"
#include "services/registry/ServiceStatus.h"
#include "services/registry/ServicesManagerSettings.h"

namespace Pelnor::ServicesManager {

// A registered service: its type, as resolved from the settings, and the service itself.
struct ServiceData {
    const Platform::Reflection::Type* type = nullptr;
    IService* instance = nullptr;
    // Keeps a plain service object alive; empty for a scene component (the engine owns it).
    std::shared_ptr<void> owner;
    // The scene component of a component service (null once the engine has destroyed it).
    Engine::Ref<Engine::Component> component;
};

class ServicesManager : public Engine::Behaviour {
public:
    // The time-out used when a service asks for a delay of 0.
    static constexpr int32_t TIMEOUT_SECONDS = 10;
    // The path of the shipped settings asset in the resources.
    static constexpr const char* SettingsAssetPath = "ServicesManagerSettings";

    // Stage data: a new object "ServicesManager" (in the stage being built, or the active stage)
    // with the manager holding `settings`. Its start-up runs when the stage's objects wake, or at
    // once outside a stage builder.
    static ServicesManager& CreateInStage(ServicesManagerSettings* settings);
    // The same with the settings asset loaded from SettingsAssetPath.
    static ServicesManager& CreateInStage();

    // The manager, or null before one exists (and once it is destroyed).
    static ServicesManager* Instance();
    // 0 before start-up, index/count while the service at that index starts, 1 once all are done.
    static float InitProgress();
    static void SetInitProgress(float value);
    // Raised by ResetAllServices. Subscriptions belong to the current host.
    struct ServicesResetTag;
    static Engine::HostEvent<ServicesResetTag> OnServicesReset;

    ServicesManagerSettings* Settings() const { return _settings.get(); }
    void SetSettings(ServicesManagerSettings* value) { _settings = value; }
    bool IsInstantiated() const { return _isInstantiated; }
    bool IsInitialized() const { return _isInitialized; }

    // The service registered under the full type name of T, also while it is still starting;
    // null for an unregistered T, and null with an error before the services are instantiated.
    // A service under that key that is no T is an InvalidCastException.
    template <class T>
    T* GetService() const {
        if (!_isInstantiated) {
            Engine::Debug::LogError("[ServicesManager] Services have not yet been instantiated.");
            return nullptr;
        }
        const ServiceData* data = FindService(Platform::Reflection::TypeOf<T>().FullName());
        if (!data) return nullptr;
        T* typed = dynamic_cast<T*>(data->instance);
        if (!typed) throw Platform::InvalidCastException();
        return typed;
    }
    template <class T>
    ServiceStatus GetServiceStatus() const {
        return GetServiceStatus(Platform::Reflection::TypeOf<T>());
    }
    // UNKNOWN (with an error) before the statuses exist or for a type that is not a service.
    ServiceStatus GetServiceStatus(const Platform::Reflection::Type& type) const;

    // Calls Reset on every service in order, clears both flags and the statuses and sets the
    // progress to 0. Nothing starts the services again.
    void ResetAllServices();

protected:
    void Awake() override;
    // A scene-component service may outlive the manager: it must not call back into it.
    void OnDestroy() override;

private:
    REFLECTION_ACCESS;
    using InitializedHandler = IServiceAsync::InitializedHandler;

    void InitServicesManager();
    // Finds or makes the object of a resolved service type; null when it is no IService.
    ServiceData CreateService(const Platform::Reflection::Type& type);
    void InitServices(int32_t serviceIndex);
    void ServiceInitialized(IServiceAsync* service, ServiceStatus status);
    Engine::Routine ServiceInitTimeout(IService* serviceInstance,
                                       const Platform::Reflection::Type* serviceType, int32_t timeout);
    // Continues the chain with the next service.
    void InitNext();
    void SetStatus(const Platform::Reflection::Type* type, ServiceStatus status);
    InitializedHandler CompletionHandler() {
        return InitializedHandler(this, &ServicesManager::ServiceInitialized);
    }
    const ServiceData* FindService(const std::string& key) const;

    // The manager and the progress of the current host.
    struct HostState {
        Engine::Ref<ServicesManager> _instance;
        float initProgress = 0;
    };

    Engine::Ref<ServicesManagerSettings> _settings;
    std::vector<ServiceData> _services;
    Platform::Dictionary<std::string, ServiceData> _servicesByType;
    int32_t _serviceIndex = 0;
    Engine::RoutineHandle _timeoutRoutine;
    bool _isInstantiated = false;
    bool _isInitialized = false;
    // Absent before instantiation and after a reset.
    std::optional<std::unordered_map<const Platform::Reflection::Type*, ServiceStatus>> _servicesStatus;
};

}  // namespace Pelnor::ServicesManager
