// The data source of the console's list view: one LogTemplateInfo per shown entry, rebuilt from
// the console's shown indices at each reload. Main thread only.
#pragma once
#include <vector>

#include "devtools/console/LogTemplate.h"
#include "devtools/console/RecyclingListView.h"

namespace Pelnor::InGame::Editor {

class RecyclableScroller : public Engine::Behaviour, public IRecyclingListViewDataSource {
public:
    Engine::Ref<RecyclingListView> recyclingListView;
    Engine::Ref<LogTemplate> logTemplate;
    int32_t dataLength = 0;

    virtual void UpdateRecyclableScroller();
    void InitData();
    int32_t GetItemCount() override { return static_cast<int32_t>(_templateList.size()); }
    void SetCell(IRecyclingListViewCell* cell, int32_t index) override;
    const std::vector<LogTemplateInfo>& TemplateList() const { return _templateList; }

protected:
    void Start() override;

private:
    std::vector<LogTemplateInfo> _templateList;
};

}  // namespace Pelnor::InGame::Editor
