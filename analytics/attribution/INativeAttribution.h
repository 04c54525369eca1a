// The platform's install-attribution layer, as the attribution service uses it, and the one layer
// the system has: EditorAttribution, which is never affected, so the value stays 0. Main thread.
#pragma once
#include <cstdint>

namespace Pelnor::Attribution::Native {

class INativeAttribution {
public:
    virtual ~INativeAttribution() = default;
    // Whether the platform uses conversion values for this application.
    virtual bool IsAffected() const = 0;
    virtual void Init() = 0;
    // Asks for `value` and answers the value now in force.
    virtual int32_t SetConversionValue(int32_t value) = 0;
};

class EditorAttribution : public INativeAttribution {
public:
    bool IsAffected() const override { return false; }
    void Init() override {}
    int32_t SetConversionValue(int32_t) override { return -1; }
};

}  // namespace Pelnor::Attribution::Native
