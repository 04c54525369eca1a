// The console logger's output: a line "[tag]: message" on the engine log at info, warning or error
// level. Without a tag the message is written as it is. Safe from any thread (as the engine log).
//
//   U::LogWarning("timeout", "web");   // [web]: timeout
#pragma once
#include <string_view>

namespace U {

void Log(std::string_view message);
void Log(std::string_view message, std::string_view tag);
void LogWarning(std::string_view message);
void LogWarning(std::string_view message, std::string_view tag);
void LogError(std::string_view message);
void LogError(std::string_view message, std::string_view tag);

}  // namespace U
