/*
 * Reports session, menu and reachability events through the hub. OpenMenu finds the hub, runs the
 * once-per-run Init, then closes the previous menu and opens the new one; SessionTimeEvent goes
 * straight to the hub and counts no session. The open menu's name lives in the hub while its
 * opening time lives in the host-local SessionState, so the two must be changed together.
 */
#include "analytics/hub/CommonEvents.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/CatalogueSupport.h"
#include "analytics/hub/ProvidersNaming.h"
#include "engine/core/HostLocal.h"
#include "foundation/dispatch/GameTimer.h"
#include "foundation/json/JSONObject.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {

using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Tools::Runtime::GameTimer;
using Platform::Value;

struct SessionState : Engine::Object {
    bool _alreadyInit = false;
    int32_t _sessionCount = 0;
    float _lastOpenedMenuTime = 0;
};

SessionState& State() {
    return Engine::HostLocal<SessionState>::Get();
}

// Once per run: the session count goes up by one and is stored before it is reported.
void Init(AnalyticsCenter& hub) {
    SessionState& s = State();
    if (s._alreadyInit) return;
    // Set before anything is sent, so a second pass returns at once, even one made while the
    // reports below are going out.
    s._alreadyInit = true;
    auto record = DataCache::GetJSONObject(CommonEvents::CACHE_KEY);
    // A missing record or key counts as 0, so the first session is 1; a stored 4 gives 5.
    s._sessionCount = (record && record->Has("sessionCount") ? record["sessionCount"].AsInt() : 0) + 1;
    auto stored = std::make_shared<Pelnor::Libs::JSON::JSONObject>();
    stored->Add("sessionCount", Pelnor::Libs::JSON::JSONNodePtr(s._sessionCount));
    DataCache::CacheJSONObject(CommonEvents::CACHE_KEY, Pelnor::Libs::JSON::JSONObjectPtr(std::move(stored)),
                               -1, Pelnor::Services::DevTools::Cache::TIME_UNIT::Milliseconds, true);
    hub.SendGamePlayEvent("reachability", 1,
                          AnalyticsParameters{{"status", Value::From(CommonEvents::InternetReachability())}});
    const auto withoutAmplitude = AnalyticsCenter::GetGamePlayProviders(ProvidersNaming::AMPLITUDE);
    hub.SendEvent("session count", withoutAmplitude, static_cast<float>(s._sessionCount));
    hub.SetUserProperty("session count", s._sessionCount, withoutAmplitude);
}

}  // namespace

std::string CommonEvents::InternetReachability() {
    // A desktop has no carrier network: reachable when some interface other than loopback is up.
    ifaddrs* list = nullptr;
    // A failed query reads as not reachable and returns before there is a list to free.
    if (getifaddrs(&list) != 0) return "NotReachable";
    bool up = false;
    // An interface must be both up and running, and entries without an address are passed over.
    // The walk stops at the first match.
    for (ifaddrs* at = list; at && !up; at = at->ifa_next)
        up = at->ifa_addr && (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING) &&
             !(at->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up ? "ReachableViaLocalAreaNetwork" : "NotReachable";
}

void CommonEvents::OpenMenu(const std::string& menu) {
    AnalyticsCenter* hub = Catalogue::FindHub();
    if (!hub) return;
    // Comes after the null check: without a hub no session is counted, and the next call that
    // finds one counts it.
    Init(*hub);
    SessionState& s = State();
    const float now = GameTimer::GetTime();
    // An empty name means no menu is open, so the first menu sends no close event. Opening "shop"
    // at time 12 and "map" at 20 closes "shop" with 8 as both value and "time".
    if (!hub->lastOpenedMenuName.empty()) {
        const float open = now - s._lastOpenedMenuTime;
        hub->SendGamePlayEvent(
            "close menu", open,
            AnalyticsParameters{{"name", Value::From(hub->lastOpenedMenuName)}, {"time", Value::From(open)}});
    }
    // Overwritten only now, since the close event above still needs the old name and time.
    hub->lastOpenedMenuName = menu;
    s._lastOpenedMenuTime = now;
    hub->SendGamePlayEvent("open menu", 1, AnalyticsParameters{{"name", Value::From(menu)}});
}

void CommonEvents::SessionTimeEvent() {
    if (AnalyticsCenter* hub = Catalogue::FindHub())
        hub->SendGamePlayEvent("session time", GameTimer::GetTime());
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
