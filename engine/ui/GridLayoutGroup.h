// Places the children in cells of cellSize, row by row (or column by column) from a start
// corner. With a fixed column or row count the grid has that many; flexible fits as many
// columns as the width allows. The group's preferred size is the grid's size. Main thread only.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_CLONEABLE(GridLayoutGroup)
public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;

    Corner startCorner() const { return corner; }
    void SetStartCorner(Corner v) { corner = v; }
    Axis startAxis() const { return mainAxis; }
    void SetStartAxis(Axis v) { mainAxis = v; }
    Vector2 cellSize() const { return cell; }
    void SetCellSize(Vector2 v) { cell = v; }
    Vector2 spacing() const { return space; }
    void SetSpacing(Vector2 v) { space = v; }
    Constraint constraint() const { return rule; }
    void SetConstraint(Constraint v) { rule = v; }
    int32_t constraintCount() const { return count; }
    void SetConstraintCount(int32_t v) { count = std::max(1, v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
    Corner corner = Corner::UpperLeft;
    Axis mainAxis = Axis::Horizontal;
    Vector2 cell{100, 100};
    Vector2 space{0, 0};
    Constraint rule = Constraint::Flexible;
    int32_t count = 2;
};

}  // namespace Engine::UI
