// The attribution conversion value: a small number reported by the platform's attribution layer
// that only rises, is cached on the device and reported to the analytics hub when it changes.
// A synchronous service of the services manager. With the system's layer (never affected) the
// value stays 0 and changes are ignored. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analytics/attribution/ConversionValueController.h"
#include "analytics/attribution/INativeAttribution.h"
#include "services/registry/IService.h"

namespace Pelnor::Attribution {

class AttributionManager : public Pelnor::ServicesManager::IService {
public:
    using LayerFactory = std::function<std::unique_ptr<Native::INativeAttribution>()>;
    static inline const std::string conversionValueCacheKey = "CONVERSION_VALUE_LAST_VALUE";
    static inline const std::string formulaNaming = "decision tree";

    AttributionManager();
    // With another platform layer than the system's own.
    explicit AttributionManager(LayerFactory makeLayer);

    Pelnor::ServicesManager::ServiceStatus Init() override;
    // Forgets the cached value (the value in memory stays).
    void Reset() override;
    // Raises the value; ignored when the layer is not affected, the formula's time is up, or the
    // value would not rise. Without a controller it logs and does nothing.
    void SetConversionValue(int32_t value);
    int32_t GetConversionValue() const { return _conversionValue; }

    void SetConversionValueController(
        std::shared_ptr<ConversionValue::ConversionValueController> controller) {
        _conversionValueController = std::move(controller);
    }

private:
    LayerFactory makeLayer;
    int32_t _conversionValue = 0;
    std::unique_ptr<Native::INativeAttribution> _nativeAttribution;
    std::shared_ptr<ConversionValue::ConversionValueController> _conversionValueController;
};

}  // namespace Pelnor::Attribution
