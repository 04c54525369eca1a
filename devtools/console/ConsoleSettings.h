// Settings of the log console's sharing ("Console/LogConsoleSettings"): the chat service's Web API
// base address and bot token, and the bound of each call. The asset ships with both empty; the
// token is a secret (KERNIX_LOG_CONSOLE_SETTINGS_CHAT_SERVICE_TOKEN or the secrets file), never
// logged, shown or stored by the console. Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace Pelnor::InGame::Editor {

class LogConsoleSettings : public Engine::Asset {
public:
    static inline const std::string Path = "Console/LogConsoleSettings";

    std::string chatServiceBaseUrl;  // "https://host"; each call posts to it + "/api/" + method
    std::string chatServiceToken;    // placeholder only: the secret supplies the real one
    int32_t requestTimeoutMs = 30000;

    // The loaded asset, or defaults when there is none.
    static const LogConsoleSettings& Get();

    std::string ChatServiceToken() const;
    // The base address when it may be used: https, or http to this machine while a test allows
    // it; none (with the reason in `why`) otherwise.
    std::optional<std::string> UsableBaseUrl(std::string& why) const;

    // Tests: lets http reach 127.0.0.1 / localhost for the current host.
    static void AllowLoopbackHttpForTests(bool allow);
};

}  // namespace Pelnor::InGame::Editor
