// The share target picker of the log console: the application's channel (when an application is
// selected), "custom user" (which shows the user-name field) and "#share-logs".
// Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

class DropdownHandler : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Dropdown> dropdown;
    Engine::Ref<Engine::UI::InputField> inputField;

    static DropdownHandler* GetInstance();
    const std::string& GetDropdownResult() const { return result; }
    const std::string& GetAppChannel() const { return appChannel; }
    void DropdownItemSelected(Engine::UI::Dropdown* d);
    // True while the option list is open.
    bool IsDropDownOpened() const;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string appChannel;
    std::string result;
};
