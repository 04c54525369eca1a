#include "devtools/console/CellScript.h"

#include "devtools/console/LogSystem.h"

namespace Pelnor::InGame::Editor {

void CellScript::ConfigureLogCell(const LogTemplateInfo& info) {
    if (background)
        background->SetColor(info.backgroundActive ? ConsoleColors::RowShadeA : ConsoleColors::RowShadeB);
    EngineLogType type = EngineLogType::Log;
    if (info.logType == "Warning")
        type = EngineLogType::Warning;
    else if (info.logType == "Error" || info.logType == "Assert" || info.logType == "Exception")
        type = EngineLogType::Error;
    UpdateLogType(typeLabel.get(), type);
    if (descriptionLabel) descriptionLabel->SetText(info.description);
    if (idLabel) idLabel->SetText(info.id);
}

void CellScript::UpdateLogType(Engine::UI::Image* image, EngineLogType type) {
    LogSystem* console = LogSystem::GetInstance();
    if (!image || !console) return;
    const auto& refs = console->templateRefs;
    switch (type) {
        case EngineLogType::Warning:
            image->SetSprite(refs.warningLogsAsset);
            image->SetColor(ConsoleColors::WarningTint);
            break;
        case EngineLogType::Log:
            image->SetSprite(refs.infoLogsAsset);
            image->SetColor(ConsoleColors::InfoTint);
            break;
        case EngineLogType::Error:
        case EngineLogType::Assert:
        case EngineLogType::Exception:
            image->SetSprite(refs.errorLogsAsset);
            image->SetColor(ConsoleColors::ErrorTint);
            break;
        default:
            break;
    }
}

void CellScript::OnPointerClick(Engine::UI::PointerEventData& /*eventData*/) {
    if (LogSystem* console = LogSystem::GetInstance()) console->ShowLogDetails(GetComponent<LogTemplate>());
}

void CellScript::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(typeLabel);
    map.Remap(descriptionLabel);
    map.Remap(idLabel);
}

}  // namespace Pelnor::InGame::Editor
