// The settings assets the game ships load with their own types, and their defaults are the safe
// ones: no outside address, no staff enforcement, no application preselected.
#include <gtest/gtest.h>

#include <filesystem>

#include "analytics/hub/AnalyticsProviderConfig.h"
#include "analytics/pubsub/PubSubSettings.h"
#include "backend/cloud/ApplicationSettings.h"
#include "backend/cloud/SmurfSettings.h"
#include "backend/cloud/SymbolsManager.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "backend/device/DeviceLocationSettings.h"
#include "backend/device/PelnorerChecker.h"
#include "engine/assets/Resources.h"
#include "services/media/MediaSettings.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerSettings.h"
#include "tests/support/engine/TestHost.h"

namespace {

using namespace Pelnor::Services::Cirrane;
namespace Loc = Pelnor::Services::ExternalServices::Location;
namespace PC = Pelnor::Services::ExternalServices::PelnorerChecker;

// Each asset is loaded by its path with the type the game expects, and a null result fails the
// test. ASSERT guards the pointers that later lines read through, since a failed one leaves the
// test before the dereference; EXPECT lets the remaining checks still run.
TEST(ShippedAssets, LoadWithTheirTypesAndSafeDefaults) {
    TestHost host;
    // Must come before the first Load or Instance() call, so that both look in the shipped
    // resources folder.
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");

    auto* services = Engine::Resources::Load<Pelnor::ServicesManager::ServicesManagerSettings>(
        Pelnor::ServicesManager::ServicesManager::SettingsAssetPath);
    ASSERT_NE(services, nullptr);
    // The two lists must stay equal in length: adding a service to one alone, say 5 against 4,
    // fails here. Only the counts are compared, not the order or the names.
    EXPECT_EQ(services->registeredServices.size(), services->servicesAssemblyNames.size());

    auto* location =
        Engine::Resources::Load<Loc::DeviceLocationSettings>(Loc::DeviceLocationSettings::ResourcePath);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->IpAddressUrl, "");
    EXPECT_EQ(location->LocationServiceUrl, "");
    // Any positive timeout passes, so the shipped number can change freely, but zero cannot ship.
    EXPECT_GT(location->RequestTimeoutSeconds, 0);

    // The asset singletons find their files rather than making empty stand-ins.
    EXPECT_NE(Engine::Resources::Load<ApplicationSettings>("ApplicationSettings"), nullptr);
    EXPECT_NE(Engine::Resources::Load<Pelnor::Services::DevTools::SymbolsManager>("SymbolsManager"), nullptr);
    EXPECT_NE(Engine::Resources::Load<WorkspaceSettings>("WorkspaceSettings"), nullptr);
    EXPECT_NE(Engine::Resources::Load<Pelnor::Services::DevTools::MediaSettings>("MediaSettings"), nullptr);
    EXPECT_EQ(Pelnor::Services::DevTools::MediaSettings::Instance()->pictureEndpoint, "");
    EXPECT_EQ(Pelnor::Services::DevTools::MediaSettings::Instance()->imageStoreAlias, "");
    EXPECT_EQ(WorkspaceSettings::Instance()->AdminApiHost, "");
    EXPECT_EQ(WorkspaceSettings::Instance()->LocalIP, "");
    EXPECT_EQ(Smurf::SmurfSettings::Instance()->BaseUrl, "");
    // Nothing is selected as shipped, hence the null pointer and the empty slug. A test that needs
    // an application writes one into a copy of the resources, as ResourcesPointingAt does.
    EXPECT_EQ(ApplicationSettings::Instance()->GetSelectedApplication(), nullptr);
    EXPECT_TRUE(ApplicationSettings::Instance()->GetOrganizationsSlug().empty());
    // Compared as a whole string, case included, so shipping another environment fails here.
    EXPECT_EQ(Pelnor::Services::DevTools::SymbolsManager::Get()._dependentSymbols.At("ENVIRONMENT"),
              "Dorv_PRODUCTION");

    auto* staff = Engine::Resources::Load<PC::IsPelnorerAsset>(PC::PelnorerChecker::SettingsPath);
    ASSERT_NE(staff, nullptr);
    EXPECT_FALSE(staff->EnforceAndroid);
    auto* warning =
        Engine::Resources::Load<PC::IsPelnorerWarningTemplate>(PC::PelnorerChecker::WarningTemplatePath);
    ASSERT_NE(warning, nullptr);
    // The wording is free to change, but neither text may be blank.
    EXPECT_FALSE(warning->Title.empty());
    EXPECT_FALSE(warning->Message.empty());

    using Pelnor::Cloud::Sdk::Google::PubSubSettings;
    auto* publisher = Engine::Resources::Load<PubSubSettings>(PubSubSettings::ResourcePath);
    ASSERT_NE(publisher, nullptr);
    // Tests that publish put their own endpoints into a temporary copy, so the shipped file can
    // keep these blank.
    EXPECT_EQ(publisher->pubSubEndpoint, "");
    EXPECT_EQ(publisher->tokenEndpoint, "");
    EXPECT_EQ(publisher->keyFile, "");  // a secret: never under resources/

    using Pelnor::Services::ExternalServices::Analytics::AnalyticsProviderConfig;
    ASSERT_NE(AnalyticsProviderConfig::Instance(), nullptr);
}

}  // namespace
