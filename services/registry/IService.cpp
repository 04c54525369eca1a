// Registration of the service interfaces.
#include "services/registry/IService.h"

#include "platform/reflection/Reflect.h"
#include "services/registry/IServiceAsync.h"
#include "services/registry/IServiceTimeoutOverride.h"

REFLECT_INTERFACE(Pelnor::ServicesManager::IService, "Pelnor.ServicesManager.IService") {
    method("Init", &Self::Init);
    method("Reset", &Self::Reset);
}
REFLECT_INTERFACE(Pelnor::ServicesManager::IServiceAsync, "Pelnor.ServicesManager.IServiceAsync",
                  Pelnor::ServicesManager::IService) {}
REFLECT_INTERFACE(Pelnor::ServicesManager::IServiceTimeoutOverride,
                  "Pelnor.ServicesManager.IServiceTimeoutOverride") {
    property("InitTimeoutDelay", &Self::InitTimeoutDelay);
}
