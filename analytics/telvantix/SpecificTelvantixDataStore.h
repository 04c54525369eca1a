// One event client's own record: the total play time, the lifetime purchase total, the custom
// user properties, and the batches not yet acknowledged by the service (sent again at the next
// start). {"total_play_time", "ltv_iap", "user_properties", "pending_events"} in that order.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "analytics/pubsub/PubSubWrapper.h"
#include "foundation/json/JSONBasedClass.h"
#include "platform/core/Dictionary.h"

namespace Pelnor::Services::Analytics {

class SpecificTelvantixDataStore : public Libs::JSON::JSONBasedClass {
public:
    using Batch = std::vector<Cloud::Sdk::Google::PubSubEvent>;
    static constexpr const char* USER_PROPERTIES = "user_properties";
    static constexpr const char* PENDING_EVENTS = "pending_events";

    float totalPlayTime = 0;  // seconds
    double ltv_iap = 0;       // hundredths of the currency unit
    Platform::Dictionary<std::string, std::string> userProperties;
    // Oldest first; parameter values come back as their texts, which is how they travel.
    std::deque<Batch> pendingBatches;

    using JSONBasedClass::Init;
    // Always starts from an empty map and no pending batch; a null-like JSON stops there.
    void Init(const Libs::JSON::JSONObjectPtr& json) override;
    Libs::JSON::JSONObjectPtr ToJSON() const override;
};

}  // namespace Pelnor::Services::Analytics
