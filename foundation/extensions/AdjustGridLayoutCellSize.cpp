/*
 * Derives one cell size from the grid's rectangle, spacing and constraint count, writes it to the
 * GridLayoutGroup and forces a layout rebuild. UpdateCellSize is the entry: outside play it
 * computes directly, while playing it raises shouldUpdate and LateUpdate does the work. Each pass
 * starts from the size the previous one wrote, so only the cells' aspect carries over.
 */
#include "foundation/extensions/AdjustGridLayoutCellSize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutUtility.h"
#include "foundation/extensions/SceneHelpers.h"

namespace Pelnor::Tools::Extensions {

using Engine::UI::GridLayoutGroup;

void AdjustGridLayoutCellSize::OnEnable() {
    UpdateCellSize();
}

void AdjustGridLayoutCellSize::UpdateCellSize() {
    if (!Engine::Application::isPlaying()) {
        ComputeCellSize();
    } else {
        shouldUpdate = true;
    }
}

void AdjustGridLayoutCellSize::LateUpdate() {
    // The flag stays set after a pass, so one request while playing keeps the grid fitted from
    // then on.
    if (shouldUpdate) ComputeCellSize();
}

void AdjustGridLayoutCellSize::ComputeCellSize() {
    if (!_gridlayout) _gridlayout = GetComponent<GridLayoutGroup>();
    // A flexible grid has no fixed count to divide the rectangle by, so its cells stay as they
    // are.
    if (!_gridlayout || _gridlayout->constraint() == GridLayoutGroup::Constraint::Flexible) return;
    maxConstraintCount = _gridlayout->constraintCount();
    layoutRect = SceneObjectExtensions::GetRectTransform(sceneObject());
    if (!layoutRect) return;

    const bool fixedColumns = _gridlayout->constraint() == GridLayoutGroup::Constraint::FixedColumnCount;
    const Platform::Vector2 spacing = _gridlayout->spacing();
    const Platform::Vector2 cell = _gridlayout->cellSize();
    const Platform::Rect rect = layoutRect->rect();
    Platform::Vector2 size = cell;

    if (adjustBothAxis) {
        const int32_t children = transform()->childCount();
        // Lines needed on the free axis, rounded up: 7 children in 3 columns take 3 rows. The
        // minimum of 1 keeps an empty grid from dividing by zero below.
        const int32_t other =
            std::max(static_cast<int32_t>(std::ceil(static_cast<float>(children) / maxConstraintCount)), 1);
        const int32_t columns = fixedColumns ? maxConstraintCount : other;
        const int32_t rows = fixedColumns ? other : maxConstraintCount;
        constexpr float nearlyZero = 1e-5f;
        if (std::abs(cell.x) < nearlyZero || std::abs(cell.y) < nearlyZero) return;
        const float scaleX = (rect.width - spacing.x * (columns - 1)) / (cell.x * columns);
        const float scaleY = (rect.height - spacing.y * (rows - 1)) / (cell.y * rows);
        // The smaller factor fits both axes: a 320 x 200 rectangle with spacing 10 and 100 x 100
        // cells in 3 columns and 2 rows gives 1 and 0.95, so the cells become 95 x 95.
        const float scale = std::min(scaleX, scaleY);
        size = {cell.x * scale, cell.y * scale};
    } else if (fixedColumns) {
        size.x = (rect.width - spacing.x * (maxConstraintCount - 1)) / maxConstraintCount;
        size.y = size.x / cell.x * cell.y;
    } else {
        size.y = (rect.height - spacing.y * (maxConstraintCount - 1)) / maxConstraintCount;
        size.x = size.y / cell.y * cell.x;
    }
    _gridlayout->SetCellSize(size);
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(
        SceneObjectExtensions::GetRectTransform(sceneObject()));
}

}  // namespace Pelnor::Tools::Extensions
