// Sizes the cells of a grid with a fixed column or row count so the whole grid fits its
// rectangle: both axes scaled by one factor, keeping the cells' aspect (adjustBothAxis), or only
// the constrained axis filled and the other following the aspect. Once enabled it follows changes
// of the rectangle and of the child count at every late-frame pass. Needs a GridLayoutGroup on the
// same object. Main thread.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"

namespace Pelnor::Tools::Extensions {

class AdjustGridLayoutCellSize : public Engine::Behaviour {
public:
    bool adjustBothAxis = true;  // stage data

    // Computes now outside play; while playing, from the next late-frame pass on.
    void UpdateCellSize();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ComputeCellSize();

    Engine::UI::GridLayoutGroup* _gridlayout = nullptr;
    bool shouldUpdate = false;
    int32_t maxConstraintCount = 0;
    Engine::RectTransform* layoutRect = nullptr;
};

}  // namespace Pelnor::Tools::Extensions
