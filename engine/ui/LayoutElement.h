// Overrides the layout sizes of its object (a size below 0 is left to the other elements),
// or takes the object out of its parent's layout group altogether with ignoreLayout.
// Main thread only.
#pragma once
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_CLONEABLE(LayoutElement)
public:
    LayoutElement() = default;
    ILayoutElement* AsLayoutElement() override { return this; }
    ILayoutIgnorer* AsLayoutIgnorer() override { return this; }

    bool ignoreLayout() const override { return ignore; }
    void SetIgnoreLayout(bool v) { ignore = v; }
    float minWidth() const override { return minW; }
    void SetMinWidth(float v) { minW = v; }
    float minHeight() const override { return minH; }
    void SetMinHeight(float v) { minH = v; }
    float preferredWidth() const override { return prefW; }
    void SetPreferredWidth(float v) { prefW = v; }
    float preferredHeight() const override { return prefH; }
    void SetPreferredHeight(float v) { prefH = v; }
    float flexibleWidth() const override { return flexW; }
    void SetFlexibleWidth(float v) { flexW = v; }
    float flexibleHeight() const override { return flexH; }
    void SetFlexibleHeight(float v) { flexH = v; }
    int32_t layoutPriority() const override { return priority; }
    void SetLayoutPriority(int32_t v) { priority = v; }

private:
    bool ignore = false;
    float minW = -1, minH = -1, prefW = -1, prefH = -1, flexW = -1, flexH = -1;
    int32_t priority = 1;
};

}  // namespace Engine::UI
