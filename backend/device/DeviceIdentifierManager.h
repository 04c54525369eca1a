// The source of a cross-application device identifier. Switched off in this build: the
// identifier may not be used and none is given, which is what the analytics hub, the event client
// and the attribution adapter rely on. Main thread.
//
//   if (DeviceIdentifierManager::CanUseDeviceIdentifier()) id =
//   DeviceIdentifierManager::GetDeviceIdentifier();
#pragma once
#include <string>

namespace Pelnor::Services::ExternalServices {

class DeviceIdentifierManager {
public:
    static bool CanUseDeviceIdentifier() { return false; }
    // The identifier; empty when there is none (always, here).
    static std::string GetDeviceIdentifier() { return {}; }

private:
    // Made on first use (shared data set up with it); kept while the host lives.
    static DeviceIdentifierManager& Instance();
    void Init();
    bool CanUseLocalStorage() const;

    std::string _pelnorDeviceId;  // never set
};

}  // namespace Pelnor::Services::ExternalServices
