/*
 * Gives the two known environments fixed names and casts other values to their decimal text, so 7
 * becomes "7".
 */
#include "services/cache/Environment.h"

namespace Pelnor::Services::Cirrane {

std::string ToString(ENVIRONMENT environment) {
    switch (environment) {
        case ENVIRONMENT::PRODUCTION:
            return "PRODUCTION";
        case ENVIRONMENT::LOCAL:
            return "LOCAL";
    }
    return std::to_string(static_cast<int32_t>(environment));
}

}  // namespace Pelnor::Services::Cirrane
