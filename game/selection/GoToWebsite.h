// Opens the game's web page in the device's browser, telling it ("&unlocked=true") when the
// device has unlocked the hidden fighter. The address carries a token: it is never logged.
// Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/selection/SelectionSettings.h"

class GoToWebsite : public Engine::Behaviour {
public:
    void OnClick();

    Engine::Ref<WebsiteSettings> settings;  // stage data
};
