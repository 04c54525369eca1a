/*
 * Gathers what the conversion-value formula needs, all of it in the constructor: first the install
 * time, then the remote formula, then the device facts, counters and prices. The order matters,
 * because the expiry check needs both the install time and the formula, and LoadVariables runs
 * only with a formula that has not expired. Reads that may fail run inside Step, so one failure
 * leaves its own default and the rest still load.
 */
#include "analytics/attribution/ConversionValueController.h"

#include <algorithm>
#include <cmath>

#include "analytics/hub/AnalyticsLinks.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSONArray.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"
#include "services/cache/DataCache.h"

namespace Pelnor::Attribution::ConversionValue {

using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::DevTools::Cache::TIME_UNIT;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsLinks;

namespace {
// Runs one step of the loading; its failure is logged and the next step still runs.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(Platform::DescribeException(e));
    }
}
}  // namespace

ConversionValueController::ConversionValueController(AttributionManager* manager) : _manager(manager) {
    JSONNodePtr stored = DataCache::GetValue(FIRST_INSTALL_KEY);
    _firstInstall = stored && !stored.IsNull() ? stored.AsLong() : -1;
    // -1 stands for no stored install time. The current time is then taken and cached at once, so
    // later runs measure from the same moment.
    if (_firstInstall == -1) {
        _firstInstall = DataCache::GetTimeStamp();
        DataCache::CacheValue(FIRST_INSTALL_KEY, JSONNodePtr(_firstInstall), -1, TIME_UNIT::Milliseconds,
                              false);
    }
    Step([&] {
        JSONNodePtr remote = AnalyticsLinks::Current().RemoteSettingsValue("conversion_value");
        // If the ConfigFile constructor throws, the optional stays empty and Step logs the error;
        // the check below then treats the formula as absent.
        if (remote && remote->IsObject() && remote->Count() > 0) _configFile.emplace(remote);
    });
    if (!_configFile) {
        Engine::Debug::LogWarning("No \"conversion_value\" field was found in the remote settings.");
        return;
    }
    // Once the time is up the device facts, counters and prices are not read, and the public
    // fields keep their defaults.
    if (HasExpired()) return;
    LoadVariables();
}

bool ConversionValueController::HasExpired() const {
    // Hours to milliseconds, widened to 64 bits before the product: 600 hours give 2,160,000,000,
    // more than an int32_t holds. Without a formula the limit is 0, so the time counts as expired
    // as soon as the clock passes the install time.
    const int64_t tracked = static_cast<int64_t>(_configFile ? _configFile->trackedTime : 0) * 3600000;
    return DataCache::GetTimeStamp() - _firstInstall > tracked;
}

float ConversionValueController::VersionNumber(const std::string& version) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = version.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(version.substr(start, dot - start));
    parts.push_back(version.substr(start));
    if (parts.size() < 3)
        throw Platform::FormatException("The version '" + version + "' has fewer than three parts.");
    return Platform::Value::From(parts[0] + "." + parts[1] + parts[2]).Convert<float>();
}

float ConversionValueController::DeviceDiagonalSizeInInches() {
    const float dpi = Engine::Screen::dpi();
    const float w = static_cast<float>(Engine::Screen::width()) / dpi,
                h = static_cast<float>(Engine::Screen::height()) / dpi;
    return std::sqrt(w * w + h * h);
}

bool ConversionValueController::CountsAsPhone(int32_t width, int32_t height, float dpi) {
    const float w = static_cast<float>(width) / dpi, h = static_cast<float>(height) / dpi;
    // The shorter side is raised to at least 1 so the integer division below cannot divide by
    // zero. Example: 1080 x 2400 at 400 dpi is 2.7 by 6 inches, a diagonal of about 6.58, too long
    // for the first test, but 2400 / 1080 gives 2, so it counts as a phone.
    const int32_t longer = std::max(width, height), shorter = std::max(1, std::min(width, height));
    return std::sqrt(w * w + h * h) <= 6.5f || longer / shorter >= 2;
}

void ConversionValueController::LoadVariables() {
    Step([&] { appVersionFloat = VersionNumber(Engine::Application::version()); });
    Step([&] {
        isPhone = CountsAsPhone(Engine::Screen::width(), Engine::Screen::height(), Engine::Screen::dpi());
    });
    // Relies on the constructor having checked that the formula exists. A formula without
    // countries throws here, and rpm stays 0.
    Step([&] { rpm = _configFile->GetRpmForCountry(AnalyticsLinks::Current().CountryCode()); });
    Step([&] {
        countInterstitial = DataCache::GetInt("CVC_countInterstitial", 0);
        countRewarded = DataCache::GetInt("CVC_countRewarded", 0);
        countIAP = DataCache::GetFloat("CVC_countIAP", 0.0f);
    });
    Step([&] {
        auto text = Engine::Resources::LoadText("ConversionValue/IAPPriceConversion");
        if (!text)
            throw Platform::InvalidOperationException(
                "The resource ConversionValue/IAPPriceConversion is missing.");
        auto table = JSONNode::Parse(*text).AsObject();
        if (!table) throw Platform::FormatException("ConversionValue/IAPPriceConversion is no JSON object.");
        // Filled as a local and moved into the member only at the end, so a failure midway leaves
        // the member unset, not half filled.
        PriceTable prices;
        for (auto [price, inner] : *table) {
            auto& row = prices[std::string(price)];
            if (auto members = inner.AsObject())
                for (auto [name, items] : *members) {
                    auto& list = row[std::string(name)];
                    if (auto array = items.AsArray())
                        for (JSONNodePtr item : *array) list.push_back(item->Value());
                }
        }
        _iapConversionMap = std::move(prices);
    });
}

}  // namespace Pelnor::Attribution::ConversionValue
