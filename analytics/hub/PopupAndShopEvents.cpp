/*
 * Builds the popup and shop events and sends them as game play events. The plain ones hand a key
 * and a parameter map to Send, while earned and spent resources share ResourcesEvents. Nothing is
 * kept between calls, and without a hub the event is dropped after FindHub's error line.
 */
#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/hub/CatalogueSupport.h"
#include "analytics/hub/PopupEvents.h"
#include "analytics/hub/ShopEvents.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {
using Platform::Value;

// The map is a temporary made in the caller's argument list and lives until the hub call returns.
// The value is fixed at 1, so details travel only as parameters.
void Send(const char* key, AnalyticsParameters&& parameters) {
    if (AnalyticsCenter* hub = Catalogue::FindHub()) hub->SendGamePlayEvent(key, 1, parameters);
}
}  // namespace

void PopupEvents::ShowPopup(const std::string& name, const std::string& location) {
    Send("show popup", {{"name", Value::From(name)}, {"location", Value::From(location)}});
}

void ShopEvents::ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                                 const std::string& itemId) {
    ResourcesEvents(name, amount, itemType, itemId, "earned");
}

void ShopEvents::ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId) {
    ResourcesEvents(name, amount, itemType, itemId, "spent");
}

// The direction lies only in the event key: "spent" gives "resources spent", and the amount is not
// negated. Spending 50 goes out with value 1 and "amount" 50.
void ShopEvents::ResourcesEvents(const std::string& name, float amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& transactionType) {
    AnalyticsParameters parameters{{"name", Value::From(name)},
                                   {"amount", Value::From(amount)},
                                   {"itemType", Value::From(itemType)},
                                   {"itemId", Value::From(itemId)}};
    if (AnalyticsCenter* hub = Catalogue::FindHub())
        hub->SendGamePlayEvent("resources " + transactionType, 1, parameters);
}

void ShopEvents::TryBuy(const std::string& item) {
    Send("try buy", {{"item", Value::From(item)}});
}

// Trying, buying and failing are independent events; nothing here checks that a TryBuy came first.
void ShopEvents::Bought(const std::string& item) {
    Send("buy", {{"item", Value::From(item)}});
}

void ShopEvents::FailBuy(const std::string& item, const std::string& failReason) {
    Send("error buy", {{"item", Value::From(item)}, {"reason", Value::From(failReason)}});
}

void ShopEvents::Unlock(const std::string& type, const std::string& name) {
    Send("unlock", {{"type", Value::From(type)}, {"name", Value::From(name)}});
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
