// The device services as the services manager starts them at launch.
#include <gtest/gtest.h>

#include "backend/device/DeviceLocationManager.h"
#include "backend/device/IdfaManager.h"
#include "engine/assets/Resources.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::ServicesManager;
using Pelnor::IDFA::IdfaInternalManager;
using Pelnor::IDFA::IdfaManager;
using Pelnor::Services::ExternalServices::Location::DeviceLocationManager;

TEST(DeviceServices, StartInOrderAndReportOnceEachWithNothingConfigured) {
    TestHost host;
    // The events are static, so subscribers left by an earlier test would still be called.
    ServicesManagerEvents::ResetForTests();
    int initialized = 0;
    ServicesManagerEvents::OnServicesInitialized.Subscribe([&] { ++initialized; });
    auto* settings = Engine::Resources::CreateInstance<ServicesManagerSettings>();
    for (const std::string name :
         {"Pelnor.IDFA.IdfaManager", "Pelnor.Services.ExternalServices.Location.DeviceLocationManager"}) {
        // The two lists run in parallel: the entry at one index in both describes the same
        // service, first by its type name and then by that name with the assembly added.
        settings->registeredServices.push_back(name);
        settings->servicesAssemblyNames.push_back(name + ", Duel");
    }
    auto& manager = ServicesManager::CreateInStage(settings);
    ASSERT_TRUE(RunFramesUntil(
        host, [&] { return initialized > 0; }, 3000));
    // More frames after the first signal, so that a second one would be counted.
    host.RunFrames(5);
    EXPECT_EQ(initialized, 1);
    ASSERT_NE(manager.GetService<IdfaManager>(), nullptr);
    ASSERT_NE(manager.GetService<DeviceLocationManager>(), nullptr);
    // The desktop has no advertising identifier; the location addresses ship empty.
    EXPECT_EQ(manager.GetServiceStatus<IdfaManager>(), ServiceStatus::SUCCESS);
    // A service that fails still counts as finished: the manager raised OnServicesInitialized all
    // the same.
    EXPECT_EQ(manager.GetServiceStatus<DeviceLocationManager>(), ServiceStatus::FAILURE);
    EXPECT_EQ(manager.GetService<IdfaManager>()->GetIdfa(), "");
    // The subscribed lambda refers to the local counter, so it has to be dropped before the test
    // returns.
    ServicesManagerEvents::ResetForTests();
}
