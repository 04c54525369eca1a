#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

namespace {
int32_t CeilDiv(int32_t a, int32_t b) {
    return b <= 0 ? a : a / b + (a % b > 0 ? 1 : 0);
}

// How many cells of `cell` with `spacing` fit in `space`, at least 1.
int32_t CellsThatFit(float space, float cell, float spacing) {
    if (cell + spacing <= 0) return INT32_MAX;
    return std::max(1, static_cast<int32_t>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const auto n = static_cast<int32_t>(rectChildren().size());
    int32_t minColumns, preferredColumns;
    if (rule == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (rule == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int32_t columns) {
        return static_cast<float>(padding().horizontal()) + (cell.x + space.x) * static_cast<float>(columns) -
               space.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const auto n = static_cast<int32_t>(rectChildren().size());
    int32_t minRows;
    if (rule == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, count);
    } else if (rule == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        float width = rectTransform()->rect().width;
        int32_t columns = CellsThatFit(width - static_cast<float>(padding().horizontal()), cell.x, space.x);
        minRows = CeilDiv(n, columns);
    }
    float height =
        static_cast<float>(padding().vertical()) + (cell.y + space.y) * static_cast<float>(minRows) - space.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    const auto n = static_cast<int32_t>(kids.size());
    if (axis == 0) {
        // Sizes first; both positions are set in the vertical pass, once the sizes are known.
        for (auto* child : kids) {
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cell);
        }
        return;
    }
    if (n == 0) return;
    Vector2 size = rectTransform()->rect().size();
    int32_t columns = 1, rows = 1;
    if (rule == Constraint::FixedColumnCount) {
        columns = count;
        if (n > columns) rows = CeilDiv(n, columns);
    } else if (rule == Constraint::FixedRowCount) {
        rows = count;
        if (n > rows) columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(size.x - static_cast<float>(padding().horizontal()), cell.x, space.x);
        rows = CellsThatFit(size.y - static_cast<float>(padding().vertical()), cell.y, space.y);
    }
    const int32_t cornerX = static_cast<int32_t>(corner) % 2;
    const int32_t cornerY = static_cast<int32_t>(corner) / 2;
    int32_t perMainAxis, actualColumns, actualRows;
    if (mainAxis == Axis::Horizontal) {
        perMainAxis = columns;
        actualColumns = std::clamp(columns, 1, n);
        actualRows = std::clamp(rows, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = rows;
        actualRows = std::clamp(rows, 1, n);
        actualColumns = std::clamp(columns, 1, CeilDiv(n, perMainAxis));
    }
    Vector2 required{
        static_cast<float>(actualColumns) * cell.x + static_cast<float>(actualColumns - 1) * space.x,
        static_cast<float>(actualRows) * cell.y + static_cast<float>(actualRows - 1) * space.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < n; ++i) {
        int32_t x = mainAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int32_t y = mainAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 0,
                          start.x + (cell.x + space.x) * static_cast<float>(x), cell.x);
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 1,
                          start.y + (cell.y + space.y) * static_cast<float>(y), cell.y);
    }
}

}  // namespace Engine::UI
