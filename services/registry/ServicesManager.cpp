#include "services/registry/ServicesManager.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/core/HostLocal.h"
#include "engine/core/SceneObject.h"
#include "foundation/extensions/IntrospectionExtensions.h"
#include "foundation/extensions/TypesGetter.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/IServiceTimeoutOverride.h"
#include "services/registry/ServicesManagerEvents.h"

namespace Pelnor::ServicesManager {

using Engine::Debug::Log;
using Engine::Debug::LogError;
using Platform::Reflection::Type;
using Platform::Reflection::TypeOf;

namespace {
// The line of a finished start-up; `otherwise` ends the line of an answer that is neither.
void LogResult(const std::string& fullName, ServiceStatus status, const char* otherwise) {
    if (status == ServiceStatus::FAILURE)
        LogError("[ServicesManager] Service error: Failed to Init service of type " + fullName + ".");
    else if (status == ServiceStatus::SUCCESS)
        Log("[ServicesManager] Service " + fullName + " Init with success.");
    else
        LogError("[ServicesManager] Service error: Service of type " + fullName + otherwise);
}
}  // namespace

Engine::HostEvent<ServicesManager::ServicesResetTag> ServicesManager::OnServicesReset;

ServicesManager* ServicesManager::Instance() {
    const HostState* state = Engine::HostLocal<HostState>::Find();
    return state ? state->_instance.get() : nullptr;
}

float ServicesManager::InitProgress() {
    const HostState* state = Engine::HostLocal<HostState>::Find();
    return state ? state->initProgress : 0.0f;
}

void ServicesManager::SetInitProgress(float value) {
    Engine::HostLocal<HostState>::Get().initProgress = value;
}

ServicesManager& ServicesManager::CreateInStage(ServicesManagerSettings* settings) {
    // Made inactive so the settings are in place before Awake, inside a stage builder or not.
    Engine::SceneObject* object = Engine::SceneObject::Create("ServicesManager");
    object->SetActive(false);
    auto& manager = object->AddComponent<ServicesManager>();
    manager.SetSettings(settings);
    object->SetActive(true);
    return manager;
}

ServicesManager& ServicesManager::CreateInStage() {
    return CreateInStage(Engine::Resources::Load<ServicesManagerSettings>(SettingsAssetPath));
}

void ServicesManager::Awake() {
    Engine::HostLocal<HostState>::Get()._instance = this;
    try {
        InitServicesManager();
    } catch (const std::exception& e) {
        // A configuration error: no service starts.
        Engine::Debug::LogException(e);
        return;
    }
    if (_isInstantiated) InitServices(0);
}

void ServicesManager::OnDestroy() {
    // Only the service now starting holds the completion handler.
    if (_serviceIndex < 0 || static_cast<size_t>(_serviceIndex) >= _services.size()) return;
    const ServiceData& data = _services[static_cast<size_t>(_serviceIndex)];
    if (!data.owner && !data.component) return;  // a component the engine has destroyed
    if (auto* async = dynamic_cast<IServiceAsync*>(data.instance))
        async->OnInitialized -= CompletionHandler();
}

void ServicesManager::InitServicesManager() {
    SetInitProgress(0);
    _servicesByType = {};
    _services.clear();
    _servicesStatus.emplace();
    ServicesManagerSettings* settings = _settings.get();
    if (!settings) {
        LogError("[ServicesManager] No ServicesManagerSettings asset is set: no service is created.");
        return;
    }
    for (size_t i = 0; i < settings->servicesAssemblyNames.size(); ++i) {
        const Type* type =
            Tools::Extensions::IntrospectionExtensions::GetTypeFromString(settings->servicesAssemblyNames[i]);
        if (!type) continue;
        ServiceData data = CreateService(*type);
        if (!data.instance) continue;
        if (i >= settings->registeredServices.size())
            throw Platform::IndexOutOfRangeException("[ServicesManager] No registration key for service " +
                                                     type->FullName() + ".");
        _services.push_back(data);
        _servicesByType.Add(settings->registeredServices[i], data);
        SetStatus(type, ServiceStatus::NOT_STARTED);
    }
    _isInstantiated = true;
    ServicesManagerEvents::InvokeOnServicesInstantiated();
}

ServiceData ServicesManager::CreateService(const Type& type) {
    const std::string fullName = type.FullName();
    ServiceData data;
    data.type = &type;
    if (type.IsComponent()) {
        std::vector<Engine::Component*> found;
        for (Engine::Component* c : Engine::FindAllComponents(false))
            if (type.IsAssignableFrom(Platform::Reflection::TypeOfObject(*c))) found.push_back(c);
        Engine::Component* component = nullptr;
        std::string message;
        if (!found.empty()) {
            if (found.size() > 1)
                Engine::Debug::LogWarning("[ServicesManager] More than one Component of type " + fullName +
                                          " found. Please ensure that only one is present.");
            component = found.front();
            message = "[ServicesManager] Found component of type " + fullName + ".";
        } else {
            std::unique_ptr<Engine::Component> made = type.Create<Engine::Component>();
            if (!made)
                throw Platform::Reflection::MissingMethodException(
                    "No parameterless constructor defined for type '" + fullName + "'.");
            Engine::SceneObject* object = Engine::SceneObject::Create(type.Name(), transform());
            component = &object->AddComponent(std::move(made));
            message = "[ServicesManager] Created component of type " + fullName +
                      ". Please add this component to the scene if it needs configuration.";
        }
        Log(message);
        data.instance = dynamic_cast<IService*>(component);
        data.component = component;
        return data;
    }
    Platform::Value made = type.CreateInstance();
    Log("[ServicesManager] Created class of type " + fullName + ".");
    data.instance = static_cast<IService*>(made.CastObject(TypeOf<IService>()));
    if (const auto* object = std::get_if<Platform::Value::Object>(&made.Data())) data.owner = object->owner;
    return data;
}

void ServicesManager::InitServices(int32_t serviceIndex) {
    const auto count = static_cast<int32_t>(_services.size());
    if (serviceIndex >= count) {
        SetInitProgress(1);
        _isInitialized = true;
        ServicesManagerEvents::InvokeOnServicesInitialized();
        return;
    }
    SetInitProgress(static_cast<float>(serviceIndex) / static_cast<float>(count));
    const ServiceData data = _services[static_cast<size_t>(serviceIndex)];
    const std::string fullName = data.type->FullName();
    if (auto* async = dynamic_cast<IServiceAsync*>(data.instance)) {
        async->OnInitialized += CompletionHandler();
        if (auto* timeout = dynamic_cast<IServiceTimeoutOverride*>(data.instance)) {
            const int32_t delay = timeout->InitTimeoutDelay();
            if (delay >= 0)
                _timeoutRoutine = StartRoutine(ServiceInitTimeout(data.instance, data.type, delay));
        } else if (fullName.find("GDPRManager") != std::string::npos) {
            _timeoutRoutine = StartRoutine(ServiceInitTimeout(data.instance, data.type, 0));
        }
        // Recorded before Init: a service that completes inside Init ends with its final status.
        SetStatus(data.type, ServiceStatus::IN_PROGRESS);
        async->Init();
        return;
    }
    const ServiceStatus result = data.instance->Init();
    LogResult(fullName, result, " is synchronous, it should not return IN_PROGRESS.");
    SetStatus(data.type, result);
    InitNext();
}

void ServicesManager::ServiceInitialized(IServiceAsync* service, ServiceStatus status) {
    const Type& type = Platform::Reflection::TypeOfObject(*service);
    service->OnInitialized -= CompletionHandler();
    if (_timeoutRoutine) {
        StopRoutine(_timeoutRoutine);
        _timeoutRoutine = {};
    }
    // After ResetAllServices the chain is over: a late completion changes nothing.
    if (!_servicesStatus) return;
    SetStatus(&type, status);
    LogResult(type.FullName(), status, " is supposed to be initialised, it should not return IN_PROGRESS.");
    InitNext();
}

Engine::Routine ServicesManager::ServiceInitTimeout(IService* serviceInstance, const Type* serviceType,
                                                    int32_t timeout) {
    if (timeout == 0) timeout = TIMEOUT_SECONDS;
    co_yield Engine::WaitForSeconds{static_cast<float>(timeout)};
    LogError("[ServicesManager] Timeout error: Failed to Init async service of type " +
             serviceType->FullName() + ".");
    if (auto* async = dynamic_cast<IServiceAsync*>(serviceInstance))
        async->OnInitialized -= CompletionHandler();
    // This routine is ending: a service that completes inside the chain below must not stop it.
    _timeoutRoutine = {};
    if (!_servicesStatus) co_return;
    SetStatus(serviceType, ServiceStatus::FAILURE);
    InitNext();
}

void ServicesManager::InitNext() {
    ++_serviceIndex;
    InitServices(_serviceIndex);
}

void ServicesManager::SetStatus(const Type* type, ServiceStatus status) {
    if (_servicesStatus) (*_servicesStatus)[type] = status;
}

const ServiceData* ServicesManager::FindService(const std::string& key) const {
    return _servicesByType.Find(key);
}

ServiceStatus ServicesManager::GetServiceStatus(const Type& type) const {
    if (!_servicesStatus || _servicesStatus->empty()) {
        LogError("[ServicesManager] ServicesManager is not yet ready to provide services' statuses.");
        return ServiceStatus::UNKNOWN;
    }
    if (auto it = _servicesStatus->find(&type); it != _servicesStatus->end()) return it->second;
    LogError("[ServicesManager] Type '" + Tools::Runtime::PostProcess::TypesGetter::GetSimpleName(type) +
             "' is not a service.");
    return ServiceStatus::UNKNOWN;
}

void ServicesManager::ResetAllServices() {
    for (const ServiceData& data : _services) data.instance->Reset();
    _isInstantiated = false;
    _isInitialized = false;
    _servicesStatus.reset();
    SetInitProgress(0);
    if (!OnServicesReset.Empty()) OnServicesReset.Invoke();
}

}  // namespace Pelnor::ServicesManager

REFLECT_TYPE(Pelnor::ServicesManager::ServicesManager, "Pelnor.ServicesManager.ServicesManager",
             Engine::Behaviour) {
    staticField("TIMEOUT_SECONDS", &Pelnor::ServicesManager::ServicesManager::TIMEOUT_SECONDS);
    field("_settings", &Self::_settings).access(Private);
    field("_serviceIndex", &Self::_serviceIndex).access(Private);
    field("_isInstantiated", &Self::_isInstantiated).access(Private);
    field("_isInitialized", &Self::_isInitialized).access(Private);
}
