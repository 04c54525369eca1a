// Hears the deep links the application is opened with, at launch and while it runs, and unlocks
// the hidden fighter on this device when a link's query is exactly the configured pair
// ("?<unlockLinkKey>=<unlockLinkValue>", case-sensitive). The unlock is stored in the data cache
// ("easter_egg" set, "handle" cleared) and saved at once. One instance per process, kept across
// stage loads. The pair is a secret: it is never logged. Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/selection/SelectionSettings.h"

class ProcessDeepLinkManager : public Engine::Behaviour {
public:
    static ProcessDeepLinkManager* Instance();

    void onDeepLinkActivated(std::string url);

    // The last link received, or "[none]" when the application started without one.
    const std::string& DeeplinkURL() const { return deeplinkURL; }
    // Whether `url`'s query is exactly the pair key=value (an empty pair never matches).
    static bool IsUnlockLink(const std::string& url, const std::string& key, const std::string& value);

    Engine::Ref<DeepLinkSettings> settings;  // stage data

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string deeplinkURL;
    bool registered = false;
};
