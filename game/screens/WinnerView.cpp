/*
 * Composes the text of a winner banner and switches the banner's object on and off.
 */
#include "game/screens/WinnerView.h"

#include "engine/core/SceneObject.h"
#include "platform/core/Format.h"

void WinnerView::SetWinningViewValues(const std::string& samuraiName) {
    // With the stage text "WINS", the name "Ken" becomes "KEN WINS".
    if (auto* text = winnerText.get())
        text->SetText(Platform::Format::ToUpperAscii(samuraiName) + " " + winnerTextDisplay);
}

void WinnerView::Display() {
    sceneObject()->SetActive(true);
}
void WinnerView::Hide() {
    sceneObject()->SetActive(false);
}
