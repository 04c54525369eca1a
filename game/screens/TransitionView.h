// The circle wipe: a circle grows over the screen in 0.4 s and shrinks back in 0.3 s. The wipe
// object stays active; at rest the circle has scale zero. Main thread only.
#pragma once
#include "engine/core/Behaviour.h"

class TransitionView : public Engine::Behaviour {
public:
    void DisplayTransition();

    Engine::Ref<Engine::RectTransform> circleBackground;  // stage data
};
