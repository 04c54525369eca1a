// A list row of the console: shades its background, shows the type icon, the row text and the
// entry index, and opens the entry's detail view when tapped. Main thread only.
#pragma once
#include "devtools/console/LogTemplate.h"
#include "devtools/console/RecyclingListView.h"
#include "engine/log/Debug.h"
#include "engine/ui/EventData.h"

namespace Pelnor::InGame::Editor {

class CellScript : public Engine::Behaviour,
                   public IRecyclingListViewCell,
                   public Engine::UI::IPointerClickHandler {
    ENGINE_CLONEABLE(CellScript)
public:
    CellScript() = default;

    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::Image> typeLabel;
    Engine::Ref<Engine::UI::Text> descriptionLabel;
    Engine::Ref<Engine::UI::Text> idLabel;

    void ConfigureLogCell(const LogTemplateInfo& info);
    // Sprite and tint of the console for the type; other types leave the image as it is.
    static void UpdateLogType(Engine::UI::Image* image, Engine::EngineLogType type);

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Pelnor::InGame::Editor
