// The reserved parameter names of analytics events, and the event client's renaming of reserved
// keys ("custom_" + key). Any thread: the scratch space is guarded by its own lock.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "analytics/hub/AnalyticsParameters.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class EventParametersKeys {
public:
    static constexpr const char* MENU = "menu";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* MODE = "mode";
    static constexpr const char* EVENT_OCC = "occurence";  // spelt so on the wire
    static constexpr const char* DEVICE_ID = "pelnor_device_id";
    static constexpr const char* ID = "id";
    static constexpr std::array<std::string_view, 6> eventReservedKeys = {MENU,      LEVEL,     MODE,
                                                                          EVENT_OCC, DEVICE_ID, ID};
    // The most parameters an event may carry.
    static constexpr size_t MaxParameters = 64;

    // Moves each key of `parameters` that is one of `reservedKeys` to "custom_" + key (values kept,
    // null ones too). More than 64 keys: ArgumentException, before anything changed. `eventName`
    // is not used.
    static void RenameForbiddenKeys(std::string_view eventName, AnalyticsParameters& parameters,
                                    std::span<const std::string_view> reservedKeys);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
