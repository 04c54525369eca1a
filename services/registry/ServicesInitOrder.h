// A second asset with the services manager's two lists, made from the editor's asset menu.
// Nothing reads it at run time.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Pelnor::ServicesManager {

class ServicesInitOrder : public Engine::Asset {
public:
    std::vector<std::string> registeredServices;
    std::vector<std::string> servicesAssemblyNames;
};

}  // namespace Pelnor::ServicesManager
