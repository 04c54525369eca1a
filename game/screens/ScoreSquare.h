// One point of the score bar, in the player's colour: empty while its filling has scale zero,
// filled once it has grown to scale one. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

class ScoreSquare : public Engine::Behaviour {
    ENGINE_CLONEABLE(ScoreSquare)
public:
    ScoreSquare() = default;

    void Initialize(bool leftPlayer);
    // Empties the square at once.
    void ClearScore();
    // Grows the filling to full size over 0.5 s with a short overshoot.
    void Score();

    bool IsFilled() const;

    // Template data.
    Engine::Color leftColor{0.35f, 0.85f, 0.35f, 1};
    Engine::Color rightColor{0.95f, 0.85f, 0.2f, 1};
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::Image> fillingIcon;

protected:
    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(background);
        map.Remap(fillingIcon);
    }
};
