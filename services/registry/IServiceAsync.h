// A service that finishes starting later: it raises OnInitialized once, with SUCCESS or
// FAILURE, when its start-up ends (possibly before its Init has returned). Main thread.
//
//   OnInitialized.Invoke(this, ServiceStatus::SUCCESS);
#pragma once
#include "platform/core/Delegate.h"
#include "services/registry/IService.h"

namespace Pelnor::ServicesManager {

class IServiceAsync : public IService {
public:
    using InitializedHandler = Platform::Delegate<void(IServiceAsync* service, ServiceStatus status)>;

    // Subscribe with +=, unsubscribe with -=.
    Platform::Event<IServiceAsync*, ServiceStatus> OnInitialized;
};

}  // namespace Pelnor::ServicesManager
