/*
 * Reports that there is no hub and drops the events and user properties it is given.
 */
#include "backend/device/HubLinks.h"

namespace Pelnor::Services::ExternalServices {

bool HubLinks::HasHub() {
    return false;
}

void HubLinks::SendGamePlayEvent(const std::string&, float, Parameters&) {}

void HubLinks::SetUserProperty(const std::string&, const std::string&) {}

}  // namespace Pelnor::Services::ExternalServices
