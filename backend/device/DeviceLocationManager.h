// Roughly where the device is, without any location permission: the public IPv4 address from an
// echo service, then eight fields of an IP geolocation answer (city, region, country code and
// name, continent code and name, time zone, currency code). An asynchronous service of the
// services manager: Init starts the fetch and OnInitialized follows once, SUCCESS when a field
// was set, FAILURE otherwise. Everything is held in memory; nothing is stored.
//
//   auto* location = ServicesManager::Instance()->GetService<DeviceLocationManager>();
//   std::string country = co_await location->GetCountryCode();   // "" when unknown
//
// A field that is unknown reads "" (an answer never sets one to empty). Every request is bounded
// by the settings' time-out; failures are logged and read as "" or false, never thrown.
// Main thread (each await resumes there).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "backend/device/DeviceLocationSettings.h"
#include "platform/async/Task.h"
#include "services/registry/IServiceAsync.h"

namespace Pelnor::Services::ExternalServices::Location {

class DeviceLocationManager : public Pelnor::ServicesManager::IServiceAsync {
public:
    static constexpr std::array<char, 3> TrimmedChars = {'"', ' ', '\n'};
    static constexpr std::string_view LOCATION_PATH = "/json.gp?ip=";
    static constexpr std::string_view CITY = "geoplugin_city";
    static constexpr std::string_view REGION = "geoplugin_region";
    static constexpr std::string_view COUNTRY_CODE = "geoplugin_countryCode";
    static constexpr std::string_view COUNTRY_NAME = "geoplugin_countryName";
    static constexpr std::string_view CONTINENT_CODE = "geoplugin_continentCode";
    static constexpr std::string_view CONTINENT_NAME = "geoplugin_continentName";
    static constexpr std::string_view TIMEZONE = "geoplugin_timezone";
    static constexpr std::string_view CURRENCY_CODE = "geoplugin_currencyCode";
    // No answer of either service is larger.
    static constexpr int64_t MaxAnswerBytes = 64 * 1024;

    DeviceLocationManager();
    ~DeviceLocationManager() override;

    Pelnor::ServicesManager::ServiceStatus Init() override;
    // Forgets the address and the fields; IsDataAlreadyAvailable stays.
    void Reset() override;

    // The shipped settings asset unless replaced.
    DeviceLocationSettings& Settings();
    void SetSettings(DeviceLocationSettings* settings) { _settings = settings; }

    bool IsDataAlreadyAvailable() const { return _isDataAlreadyAvailable; }
    const std::string& Ip() const { return _ip; }
    const std::string& ApproxCity() const { return _approxCity; }
    const std::string& Region() const { return _region; }
    const std::string& CountryCode() const { return _countryCode; }
    const std::string& CountryName() const { return _countryName; }
    const std::string& ContinentCode() const { return _continentCode; }
    const std::string& ContinentName() const { return _continentName; }
    const std::string& Timezone() const { return _timezone; }
    const std::string& CurrencyCode() const { return _currencyCode; }

    // The known address, else a fetch of it.
    Platform::Task<std::string> GetIp();
    // Each: the known field, else after one geolocation fetch ("" when still unknown).
    Platform::Task<std::string> GetApproxCity();
    Platform::Task<std::string> GetRegionName();
    Platform::Task<std::string> GetCountryCode();
    Platform::Task<std::string> GetCountryName();
    Platform::Task<std::string> GetContinentCode();
    Platform::Task<std::string> GetContinentName();
    Platform::Task<std::string> GetTimezone();
    Platform::Task<std::string> GetCurrencyCode();

    // The public IPv4 address, or "" (logged) when the echo fails or answers anything else.
    Platform::Task<std::string> FetchPublicIPv4();
    // Whether the geolocation answer for this device set at least one field.
    Platform::Task<bool> FetchLocationDataForCurrentDevice();
    Platform::Task<bool> FetchLocationDataWithPublicIp(std::string ipv4);

    // A dotted IPv4 address: four decimal numbers of 0 to 255 without leading zeros.
    static bool IsIPv4(std::string_view text);

private:
    Platform::Task<void> RetrieveIpAndLocationData();
    Platform::Task<std::string> GetField(std::string DeviceLocationManager::*field);
    // GET of `url`, bounded by the settings; the answer's body, or an exception.
    Platform::Task<std::string> Get(std::string url);
    bool FillInformationWithResponse(std::string_view response);
    static bool DidSetPropertyWithValue(std::string& prop, std::string_view value);

    Engine::Ref<DeviceLocationSettings> _settings;
    bool _isDataAlreadyAvailable = false;
    std::string _ip;
    std::string _approxCity;
    std::string _region;
    std::string _countryCode;
    std::string _countryName;
    std::string _continentCode;
    std::string _continentName;
    std::string _timezone;
    std::string _currencyCode;
    // Fetches still running see through it whether the service is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Pelnor::Services::ExternalServices::Location
