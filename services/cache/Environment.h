// The backend environment: production, or a developer's local server. The data cache keys a
// record outside production with the environment's name, the workspace settings (backend) choose
// the one the SDK talks to, and each environment has its own member session. It lives here, below
// them all, because the data cache is the lowest of its users.
//
//   std::string key = ToString(ENVIRONMENT::LOCAL) + "_" + name;   // "LOCAL_" + name
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::Services::Cirrane {

enum class ENVIRONMENT : int32_t { PRODUCTION = 0, LOCAL = 1 };

// "PRODUCTION", "LOCAL"; another value gives its number.
std::string ToString(ENVIRONMENT environment);

// The current environment of the data cache and the member login: always production.
inline ENVIRONMENT CurrentEnvironment() {
    return ENVIRONMENT::PRODUCTION;
}

}  // namespace Pelnor::Services::Cirrane
