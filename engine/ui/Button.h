// A selectable that raises onClick when a pointer presses and releases on it while it is
// active and interactable. Main thread only.
#pragma once
#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_CLONEABLE(Button)
public:
    Button() = default;

    Platform::Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine::UI
