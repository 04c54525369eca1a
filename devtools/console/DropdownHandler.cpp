#include "devtools/console/DropdownHandler.h"

#include "devtools/console/ConsoleLinks.h"
#include "engine/core/HostLocal.h"

namespace {
struct PickerSlot {
    Engine::Ref<DropdownHandler> picker;
};
}  // namespace

DropdownHandler* DropdownHandler::GetInstance() {
    auto* slot = Engine::HostLocal<PickerSlot>::Find();
    return slot ? slot->picker.get() : nullptr;
}

void DropdownHandler::Awake() {
    Engine::HostLocal<PickerSlot>::Get().picker = this;
}

void DropdownHandler::Start() {
    appChannel.clear();
    result.clear();
    if (inputField) inputField->SetTextWithoutNotify("");
    auto* d = dropdown.get();
    if (!d) return;
    d->ClearOptions();
    if (auto app = Pelnor::InGame::Editor::ConsoleLinks::SelectedApplication())
        appChannel = "#app_" + app->Slug;
    std::vector<std::string> options;
    if (!appChannel.empty()) options.push_back(appChannel);
    options.emplace_back("custom user");
    options.emplace_back("#share-logs");
    d->AddOptions(options);
    d->SetValueWithoutNotify(0);
    d->RefreshShownValue();
    DropdownItemSelected(d);
    d->onValueChanged.Subscribe(this, [this](int32_t) { DropdownItemSelected(dropdown.get()); });
}

void DropdownHandler::DropdownItemSelected(Engine::UI::Dropdown* d) {
    if (!d) return;
    const auto& options = d->options();
    const int32_t value = d->value();
    result = value >= 0 && static_cast<size_t>(value) < options.size()
                 ? options[static_cast<size_t>(value)].text
                 : "";
    if (inputField) inputField->sceneObject()->SetActive(result == "custom user");
}

bool DropdownHandler::IsDropDownOpened() const {
    return dropdown && dropdown->IsExpanded();
}
