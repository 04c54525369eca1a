/*
 * Moves reserved keys of an event's parameters to prefixed names. The keys are first copied into a
 * shared fixed array under a lock, and the map is then changed while walking that copy, since
 * adding and removing entries would disturb a walk over the map itself.
 */
#include "analytics/hub/EventParametersKeys.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Exceptions.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {
std::mutex scratchLock;
std::array<std::string, EventParametersKeys::MaxParameters> parameterKeys;
}  // namespace

void EventParametersKeys::RenameForbiddenKeys(std::string_view, AnalyticsParameters& parameters,
                                              std::span<const std::string_view> reservedKeys) {
    // The array has 64 slots, so a 65th key would be written past its end.
    if (parameters.Count() > MaxParameters)
        throw Platform::ArgumentException("An event carries at most 64 parameters.");
    std::lock_guard l(scratchLock);
    size_t count = 0;
    for (const auto& [key, value] : parameters) parameterKeys[count++] = key;
    for (size_t i = 0; i < count; ++i) {
        const std::string& key = parameterKeys[i];
        if (std::find(reservedKeys.begin(), reservedKeys.end(), key) == reservedKeys.end()) continue;
        Platform::Value moved = std::move(parameters.at(key));
        // A reserved "level" holding 3 becomes "custom_level" holding 3.
        parameters["custom_" + key] = std::move(moved);
        parameters.Remove(key);
    }
    for (size_t i = 0; i < count; ++i) parameterKeys[i].clear();
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
