#include "analytics/hub/AnalyticsLinks.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {
std::shared_ptr<AnalyticsLinks>& Slot() {
    static std::shared_ptr<AnalyticsLinks> slot;
    return slot;
}
}  // namespace

AnalyticsLinks& AnalyticsLinks::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<AnalyticsLinks>();
    return *slot;
}

void AnalyticsLinks::Set(std::shared_ptr<AnalyticsLinks> links) {
    Slot() = std::move(links);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
