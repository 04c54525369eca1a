/*
 * Searches for the resources folder and sets the root only on success, so a failed search changes
 * nothing here.
 */
#include "app/ResourcesRoot.h"

#include "engine/assets/Resources.h"

namespace Duel {

std::optional<std::string> UseResourcesNear(const std::filesystem::path& executableDir) {
    if (auto root = Engine::Resources::FindDefaultRoot(executableDir)) {
        Engine::Resources::SetRoot(*root);
        return std::nullopt;
    }
    std::string error = "no resources folder found; looked in:";
    // Each folder tried gets its own indented line.
    for (const auto& place : Engine::Resources::RootCandidates(executableDir))
        error += "\n  " + place.string();
    return error;
}

}  // namespace Duel
