// The frame-rate counter of the in-game editor's panel: the frames per real second, shown every
// half second in green (50 and up), yellow (30 to 49) or red. Staff only: for anyone else it
// switches its object off at once. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Pelnor::InGame::Editor::Utility {

class FPSCounter : public Engine::Behaviour {
    ENGINE_CLONEABLE(FPSCounter)
public:
    FPSCounter() = default;

    float _frequency = 0.5f;
    Engine::Ref<Engine::UI::Text> _text;

    Engine::Routine FPSCount();
    static Engine::Color GetTextColor(int32_t fps);
    // The rounding of a measured rate: to the nearest integer, halves to the even neighbour.
    static int32_t RoundFps(double fps);

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(_text); }

protected:
    void OnEnable() override;

private:
    int32_t _lastFrameCount = 0;
    float _lastTime = 0;
};

}  // namespace Pelnor::InGame::Editor::Utility
