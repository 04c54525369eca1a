// Shows on the sound button whether the game's sound is on: its caption reads "SOUND: ON" or
// "SOUND: OFF" and its background takes the matching colour, read from the sound controller's
// music and effects sources each frame (on while either of them is audible). Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SoundToggleView : public Engine::Behaviour {
public:
    static constexpr const char* kOnText = "SOUND: ON";
    static constexpr const char* kOffText = "SOUND: OFF";

    // Whether the registered sound controller's music or effects can be heard.
    static bool SoundOn();

    // Stage data.
    Engine::Ref<Engine::UI::Text> caption;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Color onColor, offColor;

protected:
    void Awake() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
};
