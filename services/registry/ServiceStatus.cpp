#include "services/registry/ServiceStatus.h"

#include "platform/reflection/Reflect.h"

namespace Pelnor::ServicesManager {

std::string ToString(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::SUCCESS:
            return "SUCCESS";
        case ServiceStatus::FAILURE:
            return "FAILURE";
        case ServiceStatus::IN_PROGRESS:
            return "IN_PROGRESS";
        case ServiceStatus::NOT_STARTED:
            return "NOT_STARTED";
        case ServiceStatus::UNKNOWN:
            return "UNKNOWN";
    }
    return std::to_string(static_cast<int32_t>(status));
}

}  // namespace Pelnor::ServicesManager

REFLECT_ENUM(Pelnor::ServicesManager::ServiceStatus, "Pelnor.ServicesManager.ServiceStatus") {
    using Pelnor::ServicesManager::ServiceStatus;
    value("SUCCESS", ServiceStatus::SUCCESS);
    value("FAILURE", ServiceStatus::FAILURE);
    value("IN_PROGRESS", ServiceStatus::IN_PROGRESS);
    value("NOT_STARTED", ServiceStatus::NOT_STARTED);
    value("UNKNOWN", ServiceStatus::UNKNOWN);
}
