/*
 * Multiplies referencePixelDrag by dpi / referenceDpi in Awake and rounds to whole pixels: with
 * the defaults, 250 dpi gives 8 * 2.5 = 20. Without an EventSystem nothing is set.
 */
#include "foundation/extensions/AdaptDpiDragThreshold.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::Extensions {

void AdaptDpiDragThreshold::Awake() {
    auto* events = GetComponent<Engine::UI::EventSystem>();
    if (!events) return;
    const float pixels = referencePixelDrag * (Engine::Screen::dpi() / static_cast<float>(referenceDpi));
    events->SetPixelDragThreshold(Platform::Mathf::RoundToInt(pixels));
}

}  // namespace Pelnor::Tools::Extensions
