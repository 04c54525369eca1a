// The game analytics SDK of the phone, as its provider calls it: start-up, design events and
// store purchases ("business events"). A desktop has none: DesktopGameAnalyticsSdk records the
// calls and writes them as debug lines. Tests set a recording fake. Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdks/SdkSlot.h"

namespace Platform::Sdks {

struct GameAnalyticsBusinessEvent {
    std::string currency;
    int32_t amount = 0;  // in hundredths of the currency
    std::string itemType;
    std::string itemId;
    std::string cartType;
    std::string receipt;
    std::string signature;
};

class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventId, float value) = 0;
    virtual void NewBusinessEventGooglePlay(const GameAnalyticsBusinessEvent& event) = 0;
};

class DesktopGameAnalyticsSdk : public IGameAnalyticsSdk {
public:
    void Initialize() override;
    void NewDesignEvent(const std::string& eventId, float value) override;
    void NewBusinessEventGooglePlay(const GameAnalyticsBusinessEvent& event) override;

    int32_t initializations = 0;
    std::vector<std::pair<std::string, float>> designEvents;
    std::vector<GameAnalyticsBusinessEvent> businessEvents;
};

// The SDK in use (tests: GameAnalyticsSdkSlot::Set(fake)).
using GameAnalyticsSdkSlot = SdkSlot<IGameAnalyticsSdk, DesktopGameAnalyticsSdk>;
inline IGameAnalyticsSdk& GameAnalyticsSdk() {
    return GameAnalyticsSdkSlot::Get();
}

}  // namespace Platform::Sdks
