// Where the executable reads its pictures, sounds and settings from.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Duel {

// Makes the first resources folder found for an executable in `executableDir` the resources root
// and gives nothing; without one, gives the error naming every folder looked at (the game must not
// start with every picture missing).
std::optional<std::string> UseResourcesNear(const std::filesystem::path& executableDir);

}  // namespace Duel
