/*
 * Registers the two asset types with the reflection system under their dotted full names. Both
 * expose the same two field names; a quoted name is separate from its C++ member, so renaming one
 * does not rename the other.
 */
#include "services/registry/ServicesManagerSettings.h"

#include "platform/reflection/Reflect.h"
#include "services/registry/ServicesInitOrder.h"

REFLECT_TYPE(Pelnor::ServicesManager::ServicesManagerSettings,
             "Pelnor.ServicesManager.ServicesManagerSettings", Engine::Asset) {
    field("registeredServices", &Self::registeredServices);
    field("servicesAssemblyNames", &Self::servicesAssemblyNames);
}
REFLECT_TYPE(Pelnor::ServicesManager::ServicesInitOrder, "Pelnor.ServicesManager.ServicesInitOrder",
             Engine::Asset) {
    field("registeredServices", &Self::registeredServices);
    field("servicesAssemblyNames", &Self::servicesAssemblyNames);
}
