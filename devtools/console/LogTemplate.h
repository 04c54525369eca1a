// A row of the console: a detail row of the open entry, or the part of a list row that a tap
// hands to the detail view (its type icon and index label are the cell's own). LogTemplateInfo is
// the content of one list row. Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pelnor::InGame::Editor {

class LogTemplate : public Engine::Behaviour {
    ENGINE_CLONEABLE(LogTemplate)
public:
    LogTemplate() = default;

    Engine::UI::Image* GetBackground() const { return background.get(); }
    Engine::UI::Image* GetImageType() const { return type.get(); }
    Engine::UI::Text* GetDescription() const { return description.get(); }
    Engine::UI::Text* GetIndex() const { return index.get(); }
    void SetBackground(Engine::UI::Image* value) { background = value; }
    void SetImageType(Engine::UI::Image* value) { type = value; }
    void SetDescription(Engine::UI::Text* value) { description = value; }
    void SetIndex(Engine::UI::Text* value) { index = value; }

    void RemapReferences(const Engine::CloneMap& map) override;

    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::Image> type;
    Engine::Ref<Engine::UI::Text> description;
    Engine::Ref<Engine::UI::Text> index;
};

struct LogTemplateInfo {
    std::string logType;
    std::string description;
    std::string id;
    bool backgroundActive = false;
};

}  // namespace Pelnor::InGame::Editor
