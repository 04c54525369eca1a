/*
 * Shows a long list with a small pool of cells that move to the rows in view. Initialize,
 * ReloadData and the per-frame update all end in Layout. The first two force a refill, while the
 * per-frame call refills only when the first visible row changed or the pool is too small. The
 * data source is kept as a plain pointer, so it must outlive its use here.
 */
#include "devtools/console/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace Pelnor::InGame::Editor {

void RecyclingListView::Initialize(IRecyclingListViewDataSource* source) {
    dataSource = source;
    Layout(true);
}

void RecyclingListView::ReloadData(IRecyclingListViewDataSource* source) {
    dataSource = source;
    Layout(true);
}

void RecyclingListView::LateUpdate() {
    Layout(false);
}

void RecyclingListView::Layout(bool force) {
    auto* scroll = scrollRect.get();
    if (!scroll || !scroll->content() || !cellTemplate) return;
    Engine::RectTransform* content = scroll->content();
    const int32_t items = dataSource ? std::max(0, dataSource->GetItemCount()) : 0;
    const float viewHeight = scroll->viewportRect() ? scroll->viewportRect()->rect().height : 0;
    if (force || items != count) {
        count = items;
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, std::max(viewHeight, static_cast<float>(count) * rowHeight)});
    }
    // How far the content has moved up from its top position: the first row in view.
    const float offset = std::max(0.0f, content->anchoredPosition().y);
    const int32_t first = std::max(0, static_cast<int32_t>(std::floor(offset / rowHeight)));
    // The extra cell covers rows cut at both edges. With a view of 300 and rows of 40, eight rows
    // end at 320, but at offset 30 the view reaches 330, so nine are needed.
    const size_t needed = static_cast<size_t>(std::ceil(viewHeight / rowHeight)) + 1;
    if (!force && first == firstShown && cells.size() >= needed) return;
    firstShown = first;
    while (cells.size() < needed) {
        Engine::SceneObject* cell = Engine::Instantiate(cellTemplate.get(), content);
        cell->SetActive(true);
        cells.emplace_back(cell);
        // Kept parallel to cells: one entry per cell, -1 while it shows nothing.
        rows.push_back(-1);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const int32_t row = first + static_cast<int32_t>(i);
        Engine::SceneObject* cell = cells[i].get();
        if (!cell) continue;
        // Past the end of the data; with no data source count is 0, so SetCell is never reached.
        if (row >= count) {
            cell->SetActive(false);
            rows[i] = -1;
            continue;
        }
        cell->SetActive(true);
        auto* rect = cell->rectTransform();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, rowHeight});
        rect->SetAnchoredPosition({0, -static_cast<float>(row) * rowHeight});
        rows[i] = row;
        for (const auto& c : cell->Components())
            if (auto* target = dynamic_cast<IRecyclingListViewCell*>(c.get()))
                dataSource->SetCell(target, row);
    }
}

}  // namespace Pelnor::InGame::Editor
