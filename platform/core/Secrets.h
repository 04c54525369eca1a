// Secret settings (tokens, pass phrases, key-file passwords, signed links). Assets ship them empty
// or as a placeholder; the real value comes at run time from the environment variable
// KERNIX_<ASSET>_<FIELD> (upper snake case: asset "GameSettings", field "unlockLinkKey" is
// KERNIX_GAME_SETTINGS_UNLOCK_LINK_KEY) or from the untracked file
// $XDG_CONFIG_HOME/kernix/secrets.json (else ~/.config/kernix/secrets.json):
//   {"GameSettings": {"unlockLinkKey": "..."}}
// Values are never logged. Tests set them with Override. Safe from any thread.
//
// The program takes its variables out of the environment as it starts (TakeFromEnvironment),
// before any thread, window or library runs: every program it starts (a browser, a helper a
// system library launches) inherits the environment, and must not get the secrets with it.
#pragma once
#include <optional>
#include <string>

namespace Platform::Secrets {

// Keeps the value of every KERNIX_... variable for the lookups below and removes the variable
// from the environment. Call it first thing in main, while no other thread runs (the
// environment is not safe to change beside them). A variable set afterwards is still read from
// the environment.
void TakeFromEnvironment();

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
