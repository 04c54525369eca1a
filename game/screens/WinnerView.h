// A winner banner: the winner's name in capitals, one blank, then the stage's text ("WINS").
// Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class WinnerView : public Engine::Behaviour {
public:
    void SetWinningViewValues(const std::string& samuraiName);
    void Display();
    void Hide();

    // Stage data.
    std::string winnerTextDisplay;
    Engine::Ref<Engine::UI::Text> winnerText;
};
