/*
 * Builds the "[tag]: message" line where a tag is given and forwards to the engine log at the
 * matching level.
 */
#include "foundation/logging/U.h"

#include <string>

#include "engine/log/Debug.h"

namespace U {

namespace {
std::string Tagged(std::string_view message, std::string_view tag) {
    std::string line;
    // The 4 covers "[" and "]: ", so one allocation is enough: "web" and "timeout" need 3 + 7 + 4
    // = 14 characters.
    line.reserve(tag.size() + message.size() + 4);
    line.append("[").append(tag).append("]: ").append(message);
    return line;
}
}  // namespace

void Log(std::string_view message) {
    Engine::Debug::Log(message);
}
void Log(std::string_view message, std::string_view tag) {
    Engine::Debug::Log(Tagged(message, tag));
}
void LogWarning(std::string_view message) {
    Engine::Debug::LogWarning(message);
}
void LogWarning(std::string_view message, std::string_view tag) {
    Engine::Debug::LogWarning(Tagged(message, tag));
}
void LogError(std::string_view message) {
    Engine::Debug::LogError(message);
}
void LogError(std::string_view message, std::string_view tag) {
    Engine::Debug::LogError(Tagged(message, tag));
}

}  // namespace U
