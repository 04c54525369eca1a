// Whether the screen has a notch. The model list is of another platform's phones and is not
// consulted here, so the answer is always false. Any thread.
#pragma once
#include <array>
#include <string_view>

namespace Pelnor::Tools::Extensions {

class DeviceIdentifier {
public:
    static bool HasNotch() { return false; }

private:
    static constexpr std::array<std::string_view, 8> _devicesWithNotch = {
        "iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2",
        "iPhone11,4", "iPhone12,1", "iPhone12,3", "iPhone12,5",
    };
};

}  // namespace Pelnor::Tools::Extensions
