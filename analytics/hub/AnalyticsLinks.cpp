/*
 * Default answers of the analytics seam: each call asks the service or static helper that owns the
 * data and turns a missing service into an empty string, nullopt or null, so callers need no
 * lookup of their own. Callers reach these methods through Current(), which makes the default
 * object on first use; Set() swaps in another. Current() and Set() share one stored pointer.
 */
#include "analytics/hub/AnalyticsLinks.h"

#include "analytics/telvantix/TelvantixClient.h"
#include "backend/cloud/ApplicationController.h"
#include "backend/device/DeviceIdentifierManager.h"
#include "backend/device/DeviceLocationManager.h"
#include "backend/device/IdfaManager.h"
#include "backend/device/PelnorerChecker.h"
#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "services/registry/ServicesManager.h"

namespace Pelnor::Services::ExternalServices::Analytics {

namespace {
// A function-local static is built on first use, so code running during static initialisation of
// another source file can already call Current() or Set().
std::shared_ptr<AnalyticsLinks>& Slot() {
    static std::shared_ptr<AnalyticsLinks> slot;
    return slot;
}
}  // namespace

bool AnalyticsLinks::IsPelnorer(const std::string& memberEmail) {
    return PelnorerChecker::PelnorerChecker::IsPelnorer(memberEmail);
}

bool AnalyticsLinks::CanUseDeviceIdentifier() {
    return DeviceIdentifierManager::CanUseDeviceIdentifier();
}

std::string AnalyticsLinks::GetDeviceIdentifier() {
    return DeviceIdentifierManager::GetDeviceIdentifier();
}

// An absent id becomes "", so a caller cannot tell it from an id that is itself empty.
std::string AnalyticsLinks::TelvantixUserId() {
    return Pelnor::Services::Analytics::TelvantixClient::GetUserId().value_or("");
}

std::string AnalyticsLinks::CountryCode() {
    // Asked quietly: before the registry has made its services there is simply no country yet.
    auto* manager = ServicesManager::ServicesManager::Instance();
    if (!manager || !manager->IsInstantiated()) return {};
    auto* location = manager->GetService<Location::DeviceLocationManager>();
    return location ? location->CountryCode() : std::string();
}

namespace {
// Unlike CountryCode and RemoteSettingsValue, this does not ask IsInstantiated first. The result
// can be null, so every caller tests it.
template <class T>
T* RegisteredService() {
    auto* manager = ServicesManager::ServicesManager::Instance();
    return manager ? manager->GetService<T>() : nullptr;
}
}  // namespace

Platform::Task<std::optional<AnalyticsLinks::LocationData>> AnalyticsLinks::FetchLocationData() {
    auto* location = RegisteredService<Location::DeviceLocationManager>();
    if (!location) co_return std::nullopt;
    // Data already present is returned without a fetch, so the task then finishes without
    // suspending here.
    if (!location->IsDataAlreadyAvailable()) {
        bool found = false;
        try {
            found = co_await location->FetchLocationDataForCurrentDevice();
        } catch (const std::exception&) {
            // A fetch that throws a std::exception counts as one that found nothing: the caller
            // gets nullopt, not the exception.
            found = false;
        }
        if (!found) co_return std::nullopt;
        // Looked up again because the registry may have changed while the coroutine was suspended;
        // the pointer taken before co_await might no longer be valid.
        location = RegisteredService<Location::DeviceLocationManager>();
        if (!location) co_return std::nullopt;
    }
    co_return LocationData{location->CountryName(), location->CountryCode(), location->ContinentName(),
                           location->Region(), location->ApproxCity()};
}

std::optional<std::string> AnalyticsLinks::AdvertisingId() {
    auto* idfa = RegisteredService<Pelnor::IDFA::IdfaManager>();
    if (!idfa) return std::nullopt;
    return idfa->GetIdfa();
}

std::string AnalyticsLinks::ApplicationSlug() {
    auto application = Pelnor::Services::Cirrane::ApplicationController::GetSelectedApplication();
    return application ? application->Slug : std::string();
}

Pelnor::Libs::JSON::JSONNodePtr AnalyticsLinks::RemoteSettingsValue(const std::string& key) {
    auto* manager = Pelnor::ServicesManager::ServicesManager::Instance();
    if (!manager || !manager->IsInstantiated()) return nullptr;
    auto* remote = manager->GetService<Pelnor::RemoteSettings::PelnorRemoteSettings>();
    return remote ? remote->GetValue(key) : nullptr;
}

// After Set(nullptr) the slot is empty, and the next call here makes a fresh default object. The
// reference is not an owner: a later Set can destroy the object behind it, so fetch it anew
// instead of storing it.
AnalyticsLinks& AnalyticsLinks::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<AnalyticsLinks>();
    return *slot;
}

void AnalyticsLinks::Set(std::shared_ptr<AnalyticsLinks> links) {
    Slot() = std::move(links);
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
