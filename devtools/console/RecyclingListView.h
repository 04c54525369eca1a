// A scrolling list that keeps only the cells in view: it asks its data source for the number of
// rows and fills each visible cell with row i, re-using the cells as the list scrolls. Rows have
// one height; the cells are copies of a template made under the list's content.
//
//   list.Initialize(&source);        // once the data source is set
//   list.ReloadData(&source);        // after the rows changed
//
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScrollRect.h"

namespace Pelnor::InGame::Editor {

// Marks the component of a cell that the data source fills.
class IRecyclingListViewCell {
public:
    virtual ~IRecyclingListViewCell() = default;
};

class IRecyclingListViewDataSource {
public:
    virtual ~IRecyclingListViewDataSource() = default;
    virtual int32_t GetItemCount() = 0;
    virtual void SetCell(IRecyclingListViewCell* cell, int32_t index) = 0;
};

class RecyclingListView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;  // its content holds the cells
    Engine::Ref<Engine::SceneObject> cellTemplate;   // carries the IRecyclingListViewCell
    float rowHeight = 40;

    void Initialize(IRecyclingListViewDataSource* source);
    void ReloadData(IRecyclingListViewDataSource* source);
    IRecyclingListViewDataSource* DataSource() const { return dataSource; }
    // The cells made so far and the row each shows (-1 for a hidden cell).
    const std::vector<Engine::Ref<Engine::SceneObject>>& Cells() const { return cells; }
    int32_t RowOf(size_t cell) const { return cell < rows.size() ? rows[cell] : -1; }

protected:
    void LateUpdate() override;

private:
    void Layout(bool force);

    IRecyclingListViewDataSource* dataSource = nullptr;
    std::vector<Engine::Ref<Engine::SceneObject>> cells;
    std::vector<int32_t> rows;
    int32_t count = 0;
    int32_t firstShown = -1;
};

}  // namespace Pelnor::InGame::Editor
