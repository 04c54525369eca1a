#include "devtools/console/ConsoleSettings.h"

#include "engine/assets/Resources.h"
#include "engine/media/HostLocal.h"
#include "platform/core/Format.h"
#include "platform/core/Secrets.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::InGame::Editor {

namespace {
struct LoopbackSwitch : Engine::Object {
    bool allowed = false;
};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool IsLoopbackHttp(const std::string& url) {
    const std::string rest = url.substr(7);
    const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
    return host == "127.0.0.1" || host == "localhost";
}
}  // namespace

const LogConsoleSettings& LogConsoleSettings::Get() {
    if (auto* loaded = Engine::Resources::Load<LogConsoleSettings>(Path)) return *loaded;
    static const LogConsoleSettings defaults;
    return defaults;
}

std::string LogConsoleSettings::ChatServiceToken() const {
    return Platform::Secrets::Get("LogConsoleSettings", "chatServiceToken", chatServiceToken);
}

std::optional<std::string> LogConsoleSettings::UsableBaseUrl(std::string& why) const {
    std::string url = chatServiceBaseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    const std::string lower = Platform::Format::ToLowerAscii(url);
    if (url.empty()) {
        why = "the chat service address is not set";
        return std::nullopt;
    }
    if (StartsWith(lower, "https://")) return url;
    auto* loopback = Engine::HostLocal<LoopbackSwitch>::Find();
    if (StartsWith(lower, "http://") && loopback && loopback->allowed && IsLoopbackHttp(lower)) return url;
    why = "the chat service address must use https";
    return std::nullopt;
}

void LogConsoleSettings::AllowLoopbackHttpForTests(bool allow) {
    Engine::HostLocal<LoopbackSwitch>::Get().allowed = allow;
}

}  // namespace Pelnor::InGame::Editor

REFLECT_TYPE(Pelnor::InGame::Editor::LogConsoleSettings, "Pelnor.InGame.Editor.LogConsoleSettings",
             Engine::Asset) {
    field("chatServiceBaseUrl", &Self::chatServiceBaseUrl);
    field("chatServiceToken", &Self::chatServiceToken);
    field("requestTimeoutMs", &Self::requestTimeoutMs);
}
