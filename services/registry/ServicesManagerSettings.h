// The services manager's settings asset: the services of the game in start-up order, as two
// parallel lists. Entry i of `registeredServices` is the key of service i, which must be the
// full name of its type ("Ns.Class") for GetService<T>() to find it; entry i of
// `servicesAssemblyNames` is a type name the type lookup resolves to its class
// ("Ns.Class, Duel"). `registeredServices` has at least as many entries as the other list.
// Shipped as resources/ServicesManagerSettings.json; never written on the device. Main thread.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Pelnor::ServicesManager {

class ServicesManagerSettings : public Engine::Asset {
public:
    std::vector<std::string> registeredServices;
    std::vector<std::string> servicesAssemblyNames;

    // Hooks of the asset's life and an editing aid; nothing happens in them at run time.
    void OnEnable() {}
    void OnDisable() {}
    void AddNewServices() {}
};

}  // namespace Pelnor::ServicesManager
