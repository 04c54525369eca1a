/*
 * Both display methods choose a text and hand it to Show, which sets the text and colour, moves
 * the label and activates its object. Hide only deactivates that object, so the last text stays in
 * place until the next Show.
 */
#include "game/duel/TimeCanvas.h"

#include "engine/core/SceneObject.h"
#include "platform/core/Format.h"

std::string TimeCanvas::TimeText(float time, bool leftPlayer) {
    return std::string(leftPlayer ? "P1 : " : "P2 : ") + Platform::Format::Fixed(time, 4) + "s";
}

void TimeCanvas::Display(float time, Engine::Vector3 position, bool leftPlayer) {
    Show(TimeText(time, leftPlayer), position, leftPlayer);
}

void TimeCanvas::DisplayNoInput(Engine::Vector3 position, bool leftPlayer) {
    Show("-", position, leftPlayer);
}

void TimeCanvas::Show(std::string text, Engine::Vector3 position, bool leftPlayer) {
    if (auto* label = timeText.get()) {
        label->SetText(std::move(text));
        label->SetColor(leftPlayer ? greenColor : yellowColor);
    }
    const Engine::Vector3 current = transform()->position();
    transform()->SetPosition({position.x, current.y, current.z});
    // Activated last, so the label appears with its new text and position already set.
    sceneObject()->SetActive(true);
}

void TimeCanvas::Hide() {
    sceneObject()->SetActive(false);
}
