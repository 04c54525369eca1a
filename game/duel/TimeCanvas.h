// A fighter's floating reaction-time label: "P1 : 0.2500s" in the left player's colour, or
// "P2 : ..." in the right player's; a lone "-" when that player did not tap. It is an object of
// its own beside the fighter, so a mirrored fighter does not mirror its text. Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class TimeCanvas : public Engine::Behaviour {
    ENGINE_CLONEABLE(TimeCanvas)
public:
    TimeCanvas() = default;

    // Shows `time` in seconds with four decimals at the x of `position` (y and z kept).
    void Display(float time, Engine::Vector3 position, bool leftPlayer);
    // The same with "-" in place of the time.
    void DisplayNoInput(Engine::Vector3 position, bool leftPlayer);
    void Hide();

    // The label's text: "P1 : " or "P2 : ", the time in the current culture's "F4" form, "s".
    static std::string TimeText(float time, bool leftPlayer);

    Engine::Ref<Engine::UI::Text> timeText;            // template data
    Engine::Color greenColor{0.35f, 0.85f, 0.35f, 1};  // the left player's colour
    Engine::Color yellowColor{0.95f, 0.85f, 0.2f, 1};  // the right player's colour

protected:
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(timeText); }

private:
    void Show(std::string text, Engine::Vector3 position, bool leftPlayer);
};
