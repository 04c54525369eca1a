// Secret settings (tokens, pass phrases, key-file passwords, signed links). Assets ship them empty
// or as a placeholder; the real value comes at run time from the environment variable
// KERNIX_<ASSET>_<FIELD> (upper snake case: asset "GameSettings", field "unlockLinkKey" is
// KERNIX_GAME_SETTINGS_UNLOCK_LINK_KEY) or from the untracked file
// $XDG_CONFIG_HOME/kernix/secrets.json (else ~/.config/kernix/secrets.json):
//   {"GameSettings": {"unlockLinkKey": "..."}}
// Values are never logged. Tests set them with Override. Safe from any thread.
#pragma once
#include <optional>
#include <string>

namespace Platform::Secrets {

// The secret for an asset's field, or `fallback` (the asset's own value) when none is set.
std::string Get(const std::string& asset, const std::string& field, const std::string& fallback = {});
std::optional<std::string> Find(const std::string& asset, const std::string& field);
// "GameSettings", "unlockLinkKey" -> "KERNIX_GAME_SETTINGS_UNLOCK_LINK_KEY"
std::string VariableName(const std::string& asset, const std::string& field);

// Test door: a value that wins over the environment and the file; ClearOverrides drops them.
void Override(const std::string& asset, const std::string& field, const std::string& value);
void ClearOverrides();
// Reads the secrets file again (it is read once, at the first lookup).
void Reload();

}  // namespace Platform::Secrets
