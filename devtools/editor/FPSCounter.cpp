/*
 * Measures the frame rate over real time in a routine started on enable, then shows it as a whole
 * number whose colour follows the rounded value.
 */
#include "devtools/editor/FPSCounter.h"

#include <cmath>

#include "devtools/console/ConsoleLinks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/extensions/DeviceIdentifier.h"

namespace Pelnor::InGame::Editor::Utility {

void FPSCounter::OnEnable() {
    if (!ConsoleLinks::IsStaff()) {
        sceneObject()->SetActive(false);
        return;
    }
    if (Tools::Extensions::DeviceIdentifier::HasNotch())
        if (auto* rect = sceneObject()->rectTransform()) rect->SetAnchoredPosition({0, -120});
    StartRoutine(FPSCount());
}

Engine::Routine FPSCounter::FPSCount() {
    _lastFrameCount = Engine::Time::frameCount();
    _lastTime = Engine::Time::realtimeSinceStartup();
    // Each pass divides the frames since the last sample by the time that really passed, not by
    // the nominal wait: 30 frames in 0.5 s give 60. The zero check avoids a division by zero.
    for (;;) {
        co_yield Engine::WaitForSecondsRealtime{_frequency};
        const float elapsed = Engine::Time::realtimeSinceStartup() - _lastTime;
        const int32_t frames = Engine::Time::frameCount() - _lastFrameCount;
        const int32_t fps = elapsed > 0 ? RoundFps(static_cast<double>(frames) / elapsed) : 0;
        if (auto* text = _text.get()) {
            text->SetText(std::to_string(fps));
            text->SetColor(GetTextColor(fps));
        }
        _lastFrameCount = Engine::Time::frameCount();
        _lastTime = Engine::Time::realtimeSinceStartup();
    }
}

// 29.5 becomes 30 and 30.5 also becomes 30.
int32_t FPSCounter::RoundFps(double fps) {
    return static_cast<int32_t>(std::nearbyint(fps));  // the default rounding: halves to even
}

// Thresholds see the rounded rate, so 49.6 counts as 50 and is green.
Engine::Color FPSCounter::GetTextColor(int32_t fps) {
    if (fps >= 50) return {0, 1, 0, 1};
    if (fps >= 30) return {1, 235.0f / 255, 4.0f / 255, 1};
    return {1, 0, 0, 1};
}

}  // namespace Pelnor::InGame::Editor::Utility
