// What the catalogue's classes share: the hub from the services manager, and custom parameters
// merged behind the catalogue's own. Main thread.
#pragma once
#include "analytics/hub/AnalyticsParameters.h"

namespace Pelnor::Services::ExternalServices::Analytics {

class AnalyticsCenter;

namespace Catalogue {

// The hub registered with the services manager, or null (with an error line) when there is none.
AnalyticsCenter* FindHub();
// Adds each custom entry whose key `parameters` does not hold yet.
void AddCustom(AnalyticsParameters& parameters, const AnalyticsParameters* custom);

}  // namespace Catalogue
}  // namespace Pelnor::Services::ExternalServices::Analytics
