// The backend workspace the SDK talks to: its environment (production, or a developer's local
// server), the local server's address, the request time-out and the custom build symbols. Gives
// the admin API's base URL and keeps the environment symbol of SymbolsManager in step.
//
//   std::string url = WorkspaceSettings::Get().GetUrl();   // "https://" + AdminApiHost
//
// A settings asset (resources "WorkspaceSettings"): set in the editor, read (and changed only in
// memory) at run time. Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/singletons/AssetSingleton.h"
#include "services/cache/Environment.h"

namespace Pelnor::Services::Cirrane {

class WorkspaceSettings : public Tools::KernixData::AssetSingleton<WorkspaceSettings> {
public:
    using ENVIRONMENT = Cirrane::ENVIRONMENT;

    static inline const std::string CACHE_KEY = "WORKSPACE_SETTINGS";  // never environment-prefixed

    ENVIRONMENT Environment = ENVIRONMENT::PRODUCTION;
    std::string LocalIP;
    int32_t RequestTimeout = 5000;
    std::vector<std::string> CustomSymbols;
    // Host of the production admin API (always reached over https).
    std::string AdminApiHost;

    WorkspaceSettings() = default;
    explicit WorkspaceSettings(const Libs::JSON::JSONObjectPtr& json);

    // The asset, after Save() has pushed its environment symbol.
    static WorkspaceSettings& Get();
    // Reads `json` when given, then sets the symbols: the environment's, the two analytics
    // symbols off, and the custom symbols of a "customSymbols" object (name -> on).
    void Save(const Libs::JSON::JSONObjectPtr& json = nullptr);

    void Init(const Libs::JSON::JSONObjectPtr& json);
    Libs::JSON::JSONObjectPtr ToJSON() const;

    // The current environment of the data cache and the member login: always production.
    static ENVIRONMENT GetEnvironment() { return CurrentEnvironment(); }
    // "http://" + LocalIP + ":3000" for LOCAL, "https://" + AdminApiHost for PRODUCTION; another
    // value throws InvalidOperationException. No environment: the asset's own.
    std::string GetUrl(std::optional<ENVIRONMENT> environment = std::nullopt) const;

    void OnInit() override {}

private:
    std::string GetEnvironmentSymbol() const;
};

}  // namespace Pelnor::Services::Cirrane
