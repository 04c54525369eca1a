/*
 * Finds the public address, then asks for location data by that address and keeps the answer's
 * fields in memory. Init and the field getters go through FetchLocationDataForCurrentDevice, which
 * fetches the address only when none is known. Both requests use Get, whose exceptions the two
 * fetch methods turn into a log line and an empty or false result. The coroutines may outlive the
 * service, so they copy the shared alive flag before awaiting and test it before touching members
 * again.
 */
#include "backend/device/DeviceLocationManager.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Resources.h"
#include "foundation/logging/KernixLog.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Services::ExternalServices::Location {

using Pelnor::ServicesManager::ServiceStatus;
using Services::UI::ZenthicConsole::KernixLog;

namespace {

constexpr const char* IpFailure = "LocationManager - Failed to fetch device public ip : {0}";
constexpr const char* LocationFailure = "LocationManager - Failed to fetch location data : {0}";
constexpr const char* InvalidAddress = "Please provide a valid IPV4 address";

// The line must contain "{0}": without it find gives npos and replace throws.
std::string WithReason(const char* line, const std::string& reason) {
    std::string text = line;
    text.replace(text.find("{0}"), 3, reason);
    return text;
}

// Empty pieces are kept, so "a,,b" gives three parts and an empty text gives one. The parts are
// views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Returns a narrower view of the same characters and copies nothing; a text made only of trimmed
// characters becomes empty.
std::string_view Trim(std::string_view text) {
    auto trimmed = [](char c) {
        const auto& chars = DeviceLocationManager::TrimmedChars;
        return std::find(chars.begin(), chars.end(), c) != chars.end();
    };
    while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
    return text;
}

// The echo's answer without surrounding white space (a trailing line feed is usual).
std::string_view TrimSpace(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

DeviceLocationManager::DeviceLocationManager() = default;

// Running fetches hold their own copies of this pointer, so the flag can still be read after the
// service is destroyed.
DeviceLocationManager::~DeviceLocationManager() {
    *alive = false;
}

DeviceLocationSettings& DeviceLocationManager::Settings() {
    if (!_settings) {
        DeviceLocationSettings* loaded =
            Engine::Resources::Load<DeviceLocationSettings>(DeviceLocationSettings::ResourcePath);
        // Without an asset the defaults apply: empty addresses, so each fetch stops before sending
        // a request.
        if (!loaded) loaded = Engine::Resources::CreateInstance<DeviceLocationSettings>();
        _settings = loaded;
    }
    return *_settings;
}

ServiceStatus DeviceLocationManager::Init() {
    // The task is not awaited; its outcome arrives through OnInitialized.
    RetrieveIpAndLocationData();
    return ServiceStatus::IN_PROGRESS;
}

// A fetch already under way is not cancelled and can fill the fields again afterwards.
void DeviceLocationManager::Reset() {
    for (std::string* field : {&_ip, &_approxCity, &_region, &_countryCode, &_countryName, &_continentCode,
                               &_continentName, &_timezone, &_currencyCode})
        field->clear();
}

Platform::Task<void> DeviceLocationManager::RetrieveIpAndLocationData() {
    auto token = alive;
    bool found = false;
    try {
        found = co_await FetchLocationDataForCurrentDevice();
    } catch (...) {
        found = false;  // every failure is logged on its way; the service still reports
    }
    // With the service gone there is no object left to raise the event on.
    if (!*token) co_return;
    OnInitialized.Invoke(this, found ? ServiceStatus::SUCCESS : ServiceStatus::FAILURE);
}

Platform::Task<std::string> DeviceLocationManager::GetIp() {
    if (!_ip.empty()) co_return _ip;
    co_return co_await FetchPublicIPv4();
}

// The member pointer lets the eight getters share one body. One answer can fill several fields, so
// later getters often need no request; a field the answer lacked stays empty and is asked for
// again on the next call.
Platform::Task<std::string> DeviceLocationManager::GetField(std::string DeviceLocationManager::*field) {
    auto token = alive;
    if ((this->*field).empty()) {
        co_await FetchLocationDataForCurrentDevice();
        if (!*token) co_return std::string();
    }
    // The fetch's own result is not needed, because a failure simply leaves the field empty.
    co_return this->*field;
}

Platform::Task<std::string> DeviceLocationManager::GetApproxCity() {
    return GetField(&DeviceLocationManager::_approxCity);
}
Platform::Task<std::string> DeviceLocationManager::GetRegionName() {
    return GetField(&DeviceLocationManager::_region);
}
Platform::Task<std::string> DeviceLocationManager::GetCountryCode() {
    return GetField(&DeviceLocationManager::_countryCode);
}
Platform::Task<std::string> DeviceLocationManager::GetCountryName() {
    return GetField(&DeviceLocationManager::_countryName);
}
Platform::Task<std::string> DeviceLocationManager::GetContinentCode() {
    return GetField(&DeviceLocationManager::_continentCode);
}
Platform::Task<std::string> DeviceLocationManager::GetContinentName() {
    return GetField(&DeviceLocationManager::_continentName);
}
Platform::Task<std::string> DeviceLocationManager::GetTimezone() {
    return GetField(&DeviceLocationManager::_timezone);
}
Platform::Task<std::string> DeviceLocationManager::GetCurrencyCode() {
    return GetField(&DeviceLocationManager::_currencyCode);
}

Platform::Task<bool> DeviceLocationManager::FetchLocationDataForCurrentDevice() {
    auto token = alive;
    if (_ip.empty()) {
        const std::string ip = co_await FetchPublicIPv4();
        if (!*token || ip.empty()) co_return false;
    }
    // FetchPublicIPv4 has stored the address in _ip by now. It is passed by value, so a Reset
    // during the request does not alter it.
    co_return co_await FetchLocationDataWithPublicIp(_ip);
}

Platform::Task<std::string> DeviceLocationManager::Get(std::string url) {
    // A setting of zero or less counts as one second, and the product is 64-bit so that a large
    // setting cannot overflow: 10 gives 10000 ms, 0 gives 1000 ms.
    const int64_t timeoutMs = int64_t{std::max(1, Settings().RequestTimeoutSeconds)} * 1000;
    Platform::HttpClient client = Platform::HttpClient::Bounded(timeoutMs, MaxAnswerBytes);
    Platform::HttpResponseMessage response = co_await client.GetAsync(url);
    // An error status becomes an exception here, so callers handle it in the same catch as a
    // failed connection.
    response.EnsureSuccessStatusCode();
    co_return response.Content().ReadAsString();
}

Platform::Task<std::string> DeviceLocationManager::FetchPublicIPv4() {
    auto token = alive;
    const std::string url = Settings().IpAddressUrl;
    if (url.empty()) {
        KernixLog::LogError(WithReason(IpFailure, "the public-IP echo address is not configured"));
        co_return std::string();
    }
    // Declared outside the try so that one log line after it serves both a wrong answer and an
    // exception.
    std::string reason;
    try {
        const std::string body = co_await Get(url);
        // Tested before _ip is written, since the service may have gone during the request.
        if (!*token) co_return std::string();
        const std::string_view answer = TrimSpace(body);
        // Only an address goes on to the geolocation request; an error page with a 2xx status
        // or any other text stops here.
        if (IsIPv4(answer)) {
            _ip = std::string(answer);
            co_return _ip;
        }
        reason = "the answer is not an IPv4 address";
    } catch (const std::exception& e) {
        reason = Platform::DescribeException(e);
    }
    if (*token) KernixLog::LogError(WithReason(IpFailure, reason));
    co_return std::string();
}

Platform::Task<bool> DeviceLocationManager::FetchLocationDataWithPublicIp(std::string ipv4) {
    auto token = alive;
    // A view into the by-value parameter, which lives in the coroutine's frame and so stays valid
    // across the await.
    const std::string_view address = TrimSpace(ipv4);
    if (!IsIPv4(address)) {
        KernixLog::LogWarning(InvalidAddress);
        co_return false;
    }
    const std::string base = Settings().LocationServiceUrl;
    if (base.empty()) {
        KernixLog::LogError(WithReason(LocationFailure, "the geolocation address is not configured"));
        co_return false;
    }
    std::string reason;
    try {
        // The path begins with "/", so the base address must not end with one. Only text that
        // passed IsIPv4 gets into the query.
        const std::string url =
            base + std::string(LOCATION_PATH) + Platform::FormEncoding::Escape(std::string(address));
        const std::string body = co_await Get(url);
        if (!*token) co_return false;
        co_return FillInformationWithResponse(body);
    } catch (const std::exception& e) {
        reason = Platform::DescribeException(e);
    }
    if (*token) KernixLog::LogError(WithReason(LocationFailure, reason));
    co_return false;
}

// Picks the fields out by splitting the text, not by parsing JSON. For
// "geoplugin_city":"Paris","geoplugin_region":"" the city is set, the empty region is skipped and
// the result is true.
bool DeviceLocationManager::FillInformationWithResponse(std::string_view response) {
    const std::pair<std::string_view, std::string DeviceLocationManager::*> fields[] = {
        {CITY, &DeviceLocationManager::_approxCity},
        {REGION, &DeviceLocationManager::_region},
        {COUNTRY_CODE, &DeviceLocationManager::_countryCode},
        {COUNTRY_NAME, &DeviceLocationManager::_countryName},
        {CONTINENT_CODE, &DeviceLocationManager::_continentCode},
        {CONTINENT_NAME, &DeviceLocationManager::_continentName},
        {TIMEZONE, &DeviceLocationManager::_timezone},
        {CURRENCY_CODE, &DeviceLocationManager::_currencyCode},
    };
    bool set = false;
    for (std::string_view piece : Split(response, ',')) {
        const std::vector<std::string_view> parts = Split(piece, ':');
        // Pieces without exactly one colon are passed over, which includes those whose value
        // itself contains a colon.
        if (parts.size() != 2) continue;
        const std::string_view key = Trim(parts[0]);
        const std::string_view value = Trim(parts[1]);
        if (key.empty() || value.empty()) continue;
        // Names must match exactly, case included; when a key occurs twice, the later value wins.
        for (const auto& [name, field] : fields)
            if (key == name && DidSetPropertyWithValue(this->*field, value)) set = true;
    }
    // Only ever raised: an answer without usable fields leaves the flag and the earlier values
    // alone.
    if (set) _isDataAlreadyAvailable = true;
    return set;
}

bool DeviceLocationManager::DidSetPropertyWithValue(std::string& prop, std::string_view value) {
    if (value.empty()) return false;
    prop = std::string(value);
    return true;
}

bool DeviceLocationManager::IsIPv4(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, '.');
    if (parts.size() != 4) return false;
    for (std::string_view part : parts) {
        // At most three digits also bounds the number at 999, so the sum below cannot overflow.
        if (part.empty() || part.size() > 3) return false;
        // A lone "0" passes, while "01" is refused.
        if (part.size() > 1 && part.front() == '0') return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            // Builds the number digit by digit: "192" goes 1, 19, 192.
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
    }
    return true;
}

}  // namespace Pelnor::Services::ExternalServices::Location

namespace Loc = Pelnor::Services::ExternalServices::Location;

REFLECT_TYPE(Loc::DeviceLocationSettings, "Pelnor.Services.ExternalServices.Location.DeviceLocationSettings",
             Engine::Asset) {
    field("IpAddressUrl", &Self::IpAddressUrl);
    field("LocationServiceUrl", &Self::LocationServiceUrl);
    field("RequestTimeoutSeconds", &Self::RequestTimeoutSeconds);
}
// No fields are registered, so the fetched address and location are not exposed to reflection.
REFLECT_TYPE(Loc::DeviceLocationManager, "Pelnor.Services.ExternalServices.Location.DeviceLocationManager",
             Pelnor::ServicesManager::IServiceAsync) {}
