#include "foundation/extensions/DeviceDetector.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Pelnor::Tools::Extensions {

DeviceDetector::DEVICE_TYPE DeviceDetector::active_device = DeviceDetector::DEVICE_TYPE::UNKNOWN;

DeviceDetector::DEVICE_TYPE DeviceDetector::GetDeviceType() {
    if (active_device != DEVICE_TYPE::UNKNOWN) return active_device;
    return GetAndroidDeviceType();
}

DeviceDetector::DEVICE_TYPE DeviceDetector::GetAndroidDeviceType() {
    if (active_device == DEVICE_TYPE::UNKNOWN) {
        const double dpi = Engine::Screen::dpi();
        const double width = Engine::Screen::width() / dpi;
        const double height = Engine::Screen::height() / dpi;
        const double diagonal = std::sqrt(width * width + height * height);
        active_device = diagonal > 6.5 ? DEVICE_TYPE::TABLET : DEVICE_TYPE::PHONE;
    }
    return active_device;
}

std::string ToString(DeviceDetector::DEVICE_TYPE value) {
    switch (value) {
        case DeviceDetector::DEVICE_TYPE::UNKNOWN:
            return "UNKNOWN";
        case DeviceDetector::DEVICE_TYPE::PHONE:
            return "PHONE";
        case DeviceDetector::DEVICE_TYPE::TABLET:
            return "TABLET";
        case DeviceDetector::DEVICE_TYPE::IN_EDITOR:
            return "IN_EDITOR";
    }
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace Pelnor::Tools::Extensions
