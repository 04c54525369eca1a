// The kind of device from the screen's physical size: a diagonal above 6.5 inches is a tablet.
// Worked out once per host, at the first question, and kept while that host runs. Main thread.
//
//   if (DeviceDetector::GetDeviceType() == DeviceDetector::DEVICE_TYPE::TABLET) UseWideLayout();
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::Tools::Extensions {

class DeviceDetector {
public:
    enum class DEVICE_TYPE : int32_t { UNKNOWN = 0, PHONE = 1, TABLET = 2, IN_EDITOR = 3 };

    static DEVICE_TYPE GetDeviceType();
    static DEVICE_TYPE GetDeviceTypeWithoutEditor() { return GetDeviceType(); }
    // From Screen width, height and dpi; a density of 0 gives an infinite diagonal, so TABLET.
    static DEVICE_TYPE GetAndroidDeviceType();

    // Tests only: the next question works the type out again.
    static void ResetForTests();

private:
    struct State {
        DEVICE_TYPE active_device = DEVICE_TYPE::UNKNOWN;
    };
};

std::string ToString(DeviceDetector::DEVICE_TYPE value);

}  // namespace Pelnor::Tools::Extensions
