// The catalogue's shop events: resources earned and spent, buying and unlocking. Main thread.
#pragma once
#include <string>

namespace Pelnor::Services::ExternalServices::Analytics {

// Turns shop actions into hub events with no state between calls, so it neither pairs nor orders
// them. Both resource methods go through the private ResourcesEvents.
class ShopEvents {
public:
    static void ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId);
    static void ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                               const std::string& itemId);
    static void TryBuy(const std::string& item);
    static void Bought(const std::string& item);
    static void FailBuy(const std::string& item, const std::string& failReason);
    // UnlockSkin("red") sends "unlock" with type "skin" and name "red".
    static void UnlockSkin(const std::string& skinName) { Unlock("skin", skinName); }
    static void Unlock(const std::string& type, const std::string& name);

private:
    // `transactionType` becomes part of the event key, not a parameter, so a new word here makes a
    // new event.
    static void ResourcesEvents(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId, const std::string& transactionType);
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
