/*
 * Feeds the console's list view from a snapshot of row contents. A reload reads the number of
 * shown entries, copies their records into the snapshot and makes the list lay itself out. The
 * list then fills its cells from that snapshot through SetCell.
 */
#include "devtools/console/RecyclableScroller.h"

#include "devtools/console/CellScript.h"
#include "devtools/console/LogSystem.h"

namespace Pelnor::InGame::Editor {

void RecyclableScroller::Start() {
    InitData();
    if (recyclingListView) recyclingListView->Initialize(this);
}

void RecyclableScroller::UpdateRecyclableScroller() {
    LogSystem* console = LogSystem::GetInstance();
    // Set before InitData, which stops at this length or at the end of the shown indices,
    // whichever comes first.
    dataLength = console ? console->GetDisplayedLogsIntCount() : 0;
    InitData();
    if (recyclingListView) recyclingListView->ReloadData(this);
}

void RecyclableScroller::InitData() {
    _templateList.clear();
    LogSystem* console = LogSystem::GetInstance();
    if (!console) return;
    const auto& shown = console->DisplayedLogsInts();
    for (int32_t i = 0; i < dataLength && static_cast<size_t>(i) < shown.size(); ++i) {
        const auto& record =
            console->LogsList().GetLogList(shown[static_cast<size_t>(i)]).GetLogTemplateContainer();
        _templateList.push_back({record->logType, record->shortDescription, std::to_string(record->id),
                                 record->isBackgroundActive});
    }
}

void RecyclableScroller::SetCell(IRecyclingListViewCell* cell, int32_t index) {
    auto* row = dynamic_cast<CellScript*>(cell);
    // Cells of another type and rows outside the snapshot are left unchanged.
    if (row && index >= 0 && static_cast<size_t>(index) < _templateList.size())
        row->ConfigureLogCell(_templateList[static_cast<size_t>(index)]);
}

}  // namespace Pelnor::InGame::Editor
