// What every service that the services manager starts implements. A service class registers
// itself with IService (or IServiceAsync) among its bases so that the manager, which creates it
// by type name, can see it as a service:
//
//   class AttributionService : public Pelnor::ServicesManager::IService { ... };
//   REFLECT_TYPE(Ns::AttributionService, "Ns.AttributionService", Pelnor::ServicesManager::IService) {}
//
// Main thread.
#pragma once
#include "services/registry/ServiceStatus.h"

namespace Pelnor::ServicesManager {

class IService {
public:
    virtual ~IService() = default;
    // Starts the service. A synchronous service answers SUCCESS or FAILURE; the manager ignores
    // the answer of an asynchronous one.
    virtual ServiceStatus Init() = 0;
    // Returns the service to its state before Init.
    virtual void Reset() = 0;
};

}  // namespace Pelnor::ServicesManager
