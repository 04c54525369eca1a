#include "devtools/console/ConsoleSettings.h"

#include "devtools/console/ConsoleLinks.h"
#include "engine/assets/Resources.h"
#include "platform/core/Secrets.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::InGame::Editor {

const LogConsoleSettings& LogConsoleSettings::Get() {
    if (auto* loaded = Engine::Resources::Load<LogConsoleSettings>(Path)) return *loaded;
    static const LogConsoleSettings defaults;
    return defaults;
}

std::string LogConsoleSettings::ChatServiceToken() const {
    return Platform::Secrets::Get("LogConsoleSettings", "chatServiceToken", chatServiceToken);
}

std::optional<std::string> LogConsoleSettings::UsableBaseUrl(std::string& why) const {
    return ConsoleLinks::SecureBaseUrl(chatServiceBaseUrl, "the chat service address", why);
}

void LogConsoleSettings::AllowLoopbackHttpForTests(bool allow) {
    ConsoleLinks::AllowLoopbackHttpForTests(allow);
}

}  // namespace Pelnor::InGame::Editor

REFLECT_TYPE(Pelnor::InGame::Editor::LogConsoleSettings, "Pelnor.InGame.Editor.LogConsoleSettings",
             Engine::Asset) {
    field("chatServiceBaseUrl", &Self::chatServiceBaseUrl);
    field("chatServiceToken", &Self::chatServiceToken);
    field("requestTimeoutMs", &Self::requestTimeoutMs);
}
