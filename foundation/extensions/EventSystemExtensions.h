// Whether the pointer is over a button of the UI. Main thread.
#pragma once
#include "engine/ui/EventSystem.h"

namespace Pelnor::Tools::Extensions::EventSystemExtensions {

// A UI raycast at the current pointer position (of the current event system; `es` is not used)
// hits an active object that carries a button. False while no pointer is down.
bool IsTouchOverUIObject(const Engine::UI::EventSystem* es);

}  // namespace Pelnor::Tools::Extensions::EventSystemExtensions
