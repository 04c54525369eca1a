// The state of one service in the services manager.
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::ServicesManager {

enum class ServiceStatus : int32_t {
    SUCCESS = 0,      // initialised
    FAILURE = 1,      // initialisation failed or timed out
    IN_PROGRESS = 2,  // asynchronous initialisation running
    NOT_STARTED = 3,  // registered, not yet initialised
    UNKNOWN = 4,      // not a registered service, or asked before the registry is ready
};

// The member name ("SUCCESS"); the number for a value outside the enumeration.
std::string ToString(ServiceStatus status);

}  // namespace Pelnor::ServicesManager
