// Fits its "SafeArea" child to the screen's safe area, as fractions of its canvas's pixel size,
// and reports changes of orientation, safe area and resolution. Its canvas is the one on its own
// object or, when that has none, the canvas it sits in (the panel's: the fitter sits on the panel's
// scaler, which is sized only by its own first fit). Only the first helper made watches the
// screen; the shared state lives per host. The desktop screen has no notch: its safe area is the
// whole screen and its orientation follows its shape. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {
class Canvas;
}

namespace Pelnor::InGame::Editor::Utility {

enum class ScreenOrientation : int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};
std::string ToString(ScreenOrientation value);

class CanvasHelper : public Engine::Behaviour {
    ENGINE_CLONEABLE(CanvasHelper)
public:
    CanvasHelper() = default;

    static bool isLandscape();
    static Engine::Vector2 GetCanvasSize();
    static Engine::Vector2 GetSafeAreaSize();
    static Platform::Event<>& onOrientationChange();
    static Platform::Event<>& onResolutionChange();

    // What the screen reports (tests replace the safe area).
    static ScreenOrientation CurrentOrientation();
    static Engine::Rect CurrentSafeArea();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplySafeArea();
    void OrientationChanged();
    void SafeAreaChanged();
    void ResolutionChanged();

    Engine::Ref<Engine::UI::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::RectTransform> safeAreaTransform;
};

}  // namespace Pelnor::InGame::Editor::Utility
