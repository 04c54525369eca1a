#include "foundation/extensions/OpenURL.h"

#include "platform/device/Device.h"

namespace Pelnor::Tools::Extensions {

bool OpenURL::OpenAndroid(const std::string& url) {
    return Platform::Device::InstalledApps::CanOpenURL(url);
}

std::string OpenURL::GetApplicationVersion(const std::string& url) {
    return Platform::Device::InstalledApps::GetPackageVersion(url);
}

}  // namespace Pelnor::Tools::Extensions
