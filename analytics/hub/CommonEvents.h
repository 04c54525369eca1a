// The catalogue's session and menu events. The first use in a run counts the session (kept in the
// data cache record "COMMON_EVENTS_CACHEKEY", stored before it is reported) and reports the
// network reachability; OpenMenu closes the menu open before it with the time it was open.
// Main thread.
#pragma once
#include <string>

namespace Pelnor::Services::ExternalServices::Analytics {

class CommonEvents {
public:
    static inline const std::string CACHE_KEY = "COMMON_EVENTS_CACHEKEY";

    static void OpenMenu(const std::string& menu);
    static void SessionTimeEvent();

    // The platform's reachability state by its name: "NotReachable",
    // "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
    static std::string InternetReachability();
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
