// What the advertising-identifier service sends to analytics: gameplay events and a text user
// property, behind one seam that tests can replace. Unless SetFinder replaced it, the finder
// answers with the analytics hub of the services registry (IdfaAnalyticsHub); when no hub is
// registered it gives none and the consent events are left out.
//
//   IdfaAnalytics::SetFinder([&] { return &recorder; });
//
// Main thread.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Pelnor::IDFA {

class IdfaAnalytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~IdfaAnalytics() = default;
    virtual void SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) = 0;
    // With no provider list: the hub's gameplay providers.
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;

    // The analytics hub, or null when none is registered.
    static IdfaAnalytics* Find();
    // Replaces how the hub is found (for the current host); an empty finder gives none.
    static void SetFinder(std::function<IdfaAnalytics*()> finder);
};

}  // namespace Pelnor::IDFA
