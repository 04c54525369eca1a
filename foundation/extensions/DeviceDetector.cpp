/*
 * Classifies the screen as phone or tablet by its size in inches and keeps the answer in per-host
 * state, where UNKNOWN means not worked out yet. GetDeviceType reads that state first and
 * otherwise turns to the computing method, which fills it in; a reset puts UNKNOWN back.
 */
#include "foundation/extensions/DeviceDetector.h"

#include <cmath>

#include "engine/core/HostLocal.h"
#include "engine/core/Time.h"

namespace Pelnor::Tools::Extensions {

DeviceDetector::DEVICE_TYPE DeviceDetector::GetDeviceType() {
    if (const State* state = Engine::HostLocal<State>::Find();
        state && state->active_device != DEVICE_TYPE::UNKNOWN)
        return state->active_device;
    return GetAndroidDeviceType();
}

DeviceDetector::DEVICE_TYPE DeviceDetector::GetAndroidDeviceType() {
    // Without a host the screen is the default one: answered, but not kept.
    State fallback;
    State& state = Engine::Host::CurrentOrNull() ? Engine::HostLocal<State>::Get() : fallback;
    if (state.active_device == DEVICE_TYPE::UNKNOWN) {
        const double dpi = Engine::Screen::dpi();
        const double width = Engine::Screen::width() / dpi;
        const double height = Engine::Screen::height() / dpi;
        // 1080 by 1920 pixels at 480 dpi are 2.25 by 4 inches, a diagonal of about 4.6, so PHONE;
        // 1600 by 2560 at 320 dpi are 5 by 8, about 9.4, so TABLET.
        const double diagonal = std::sqrt(width * width + height * height);
        state.active_device = diagonal > 6.5 ? DEVICE_TYPE::TABLET : DEVICE_TYPE::PHONE;
    }
    return state.active_device;
}

void DeviceDetector::ResetForTests() {
    if (State* state = Engine::HostLocal<State>::Find()) state->active_device = DEVICE_TYPE::UNKNOWN;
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
    // A number outside the enum, such as 7, comes back as its digits.
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace Pelnor::Tools::Extensions
