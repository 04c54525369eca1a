// Base of the settings of the shared modules: each names its build flag.
#pragma once
#include <string>

namespace Pelnor::Kernix::Tools::QXR {

class QXRSettings {
public:
    virtual ~QXRSettings() = default;
    virtual std::string GetFlagName() const = 0;
};

}  // namespace Pelnor::Kernix::Tools::QXR
