// The inputs of the conversion-value formula: the remote formula ("conversion_value"), the first
// install time (kept in the data cache), and device facts: whether it counts as a phone, the app
// version as a number, the revenue per mille of its country, the ad and purchase counters, and
// the purchase price table of the resource "ConversionValue/IAPPriceConversion". Each failure to
// read one is logged and leaves its default. Main thread.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attribution/ConfigFile.h"

namespace Pelnor::Attribution {
class AttributionManager;
}

namespace Pelnor::Attribution::ConversionValue {

class ConversionValueController {
public:
    static inline const std::string FIRST_INSTALL_KEY = "CONVERSION_VALUE_FIRST_INSTALL";
    static constexpr bool IsAffected = false;

    explicit ConversionValueController(AttributionManager* manager);

    // Whether the formula's tracked time since the first install has run out.
    bool HasExpired() const;
    void SubscribeEvents() {}
    std::string Version() const { return _configFile ? _configFile->version : std::string(); }
    static float DeviceDiagonalSizeInInches();

    bool isPhone = true;
    float appVersionFloat = -1;
    float rpm = 0;
    int32_t countInterstitial = 0;
    int32_t countRewarded = 0;
    float countIAP = 0;

    const std::optional<Config::ConfigFile>& configFile() const { return _configFile; }
    int64_t firstInstall() const { return _firstInstall; }
    using PriceTable = std::map<std::string, std::map<std::string, std::vector<std::string>>>;
    const std::optional<PriceTable>& iapConversionMap() const { return _iapConversionMap; }

    // "1.2.3" -> 1.23 (current culture); fewer than three parts is a FormatException.
    static float VersionNumber(const std::string& version);
    // At most 6.5 inches, or a long side at least twice the short one.
    static bool CountsAsPhone(int32_t width, int32_t height, float dpi);

private:
    void LoadVariables();

    AttributionManager* _manager;
    std::optional<Config::ConfigFile> _configFile;
    int64_t _firstInstall = -1;
    std::optional<PriceTable> _iapConversionMap;
};

}  // namespace Pelnor::Attribution::ConversionValue
