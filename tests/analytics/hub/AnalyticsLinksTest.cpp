// The analytics seam bound to the device services: the staff check the hub reports at start and
// the country of the registered location service.
#include <gtest/gtest.h>

#include "analytics/hub/AnalyticsLinks.h"
#include "backend/device/DeviceLocationManager.h"
#include "backend/device/PelnorerChecker.h"
#include "engine/assets/Resources.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/platform/LocalServer.h"

using namespace AnalyticsTest;
using Pelnor::Services::ExternalServices::Location::DeviceLocationManager;
using Pelnor::Services::ExternalServices::Location::DeviceLocationSettings;
using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;
using Pelnor::ServicesManager::ServicesManager;
using Pelnor::ServicesManager::ServicesManagerEvents;
using Pelnor::ServicesManager::ServicesManagerSettings;

TEST(AnalyticsLinks, TheHubReportsTheStaffCheckOfTheDeviceServices) {
    AnalyticsLinks::Set(nullptr);
    for (bool staff : {false, true}) {
        HubFixture f(false);
        PelnorerChecker::SetAnswerForTests(staff);
        f.Init();
        const std::string expected = std::string("is Pelnorer=") + (staff ? "True" : "False");
        EXPECT_NE(std::find(f.a->properties.begin(), f.a->properties.end(), expected), f.a->properties.end())
            << expected << " among " << ::testing::PrintToString(f.a->properties);
        EXPECT_FALSE(AnalyticsLinks::Current().CanUseDeviceIdentifier()) << "switched off in this build";
        EXPECT_EQ(AnalyticsLinks::Current().GetDeviceIdentifier(), "");
    }
}

TEST(AnalyticsLinks, TheCountryIsThatOfTheRegisteredLocationService) {
    AnalyticsLinks::Set(nullptr);
    TestHost host;
    LocalServer server;
    server.Answer("/ip", ScriptedAnswer::Ok("203.0.113.7\n"));
    server.Answer(
        "/json.gp",
        ScriptedAnswer::Ok(
            R"({"geoplugin_request":"203.0.113.7","geoplugin_countryCode":"FR","geoplugin_credit":"none"})"));
    EXPECT_EQ(AnalyticsLinks::Current().CountryCode(), "") << "no registry yet";

    ServicesManagerEvents::ResetForTests();
    auto* settings = Engine::Resources::CreateInstance<ServicesManagerSettings>();
    const std::string name = "Pelnor.Services.ExternalServices.Location.DeviceLocationManager";
    settings->registeredServices = {name};
    settings->servicesAssemblyNames = {name + ", Duel"};
    auto& manager = ServicesManager::CreateInStage(settings);
    auto* location = manager.GetService<DeviceLocationManager>();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(AnalyticsLinks::Current().CountryCode(), "");

    auto& where = *Engine::Resources::CreateInstance<DeviceLocationSettings>();
    where.IpAddressUrl = server.Url("/ip");
    where.LocationServiceUrl = server.Url("");
    location->SetSettings(&where);
    auto fetched = location->FetchLocationDataForCurrentDevice();
    ASSERT_TRUE(RunFramesUntil(host, [&] { return fetched.IsCompleted(); }));
    ASSERT_TRUE(fetched.Result());
    EXPECT_EQ(AnalyticsLinks::Current().CountryCode(), "FR");
    ServicesManagerEvents::ResetForTests();
}
