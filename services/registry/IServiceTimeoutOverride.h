// An asynchronous service's own start-up time-out, in seconds of scaled game time: negative for
// none, 0 for the manager's default (ServicesManager::TIMEOUT_SECONDS), otherwise the delay.
#pragma once
#include <cstdint>

namespace Pelnor::ServicesManager {

class IServiceTimeoutOverride {
public:
    virtual ~IServiceTimeoutOverride() = default;
    virtual int32_t InitTimeoutDelay() const = 0;
};

}  // namespace Pelnor::ServicesManager
