/*
 * Checks which events a round reports when the manager is created and when the host quits, and
 * that the generated getters agree with the service registry. The first two tests take their hub
 * from RegisteredHub. The third builds a registry of its own on a bare host, so it resets the
 * registry's events before and after itself.
 */
#include <gtest/gtest.h>

#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/ServicesManagerGettersGenerated.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace AnalyticsTest;
using Keys = std::vector<std::string>;

namespace {

TEST(AnalyticsManager, ReportsTheRoundStartWhenCreatedAndItsEndAtQuit) {
    RegisteredHub f;
    auto& hook = AnalyticsManager::CreateInStage();
    EXPECT_EQ(hook.analyticsCenter(), f.hub);
    // Entry 0 is read just below, so the test stops here if the start event is absent.
    ASSERT_EQ(f.EventKeys(), (Keys{"start game"}));
    EXPECT_EQ(f.a->Text(0, "mode"), "NORMAL");
    EXPECT_EQ(f.a->Text(0, "level"), "1");
    EXPECT_EQ(f.a->Text(0, "attempt"), "1");
    EXPECT_EQ(f.a->Text(0, "skin name"), "NONE");
    f.host.RunFrames(3);
    f.host.Quit();
    // The log is cumulative: the start event stays first and quitting appends five more in this
    // order.
    EXPECT_EQ(f.EventKeys(),
              (Keys{"start game", "end game", "game score", "game attempt", "game reached", "game time"}));
    EXPECT_EQ(f.Last("end game").parameters.Find("status")->UnboxString(), "COMPLETE");
}

TEST(ServicesManagerGettersGenerated, CacheTheRegisteredServices) {
    RegisteredHub f;
    auto& manager = *Pelnor::ServicesManager::ServicesManager::Instance();
    namespace G = Pelnor::ServicesManager::ServicesManagerGettersGenerated;
    EXPECT_EQ(G::GetAnalyticsCenter(manager), f.hub);
    // Asked twice so that the repeated call is covered too; it must give the same pointer as the
    // first.
    EXPECT_EQ(G::GetAnalyticsCenter(manager), f.hub);
    EXPECT_EQ(G::GetAttributionManager(manager), nullptr) << "not registered here";
}

TEST(ServicesManagerGettersGenerated, CacheTheDeviceServices) {
    TestHost host;
    Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests();
    auto* settings = Engine::Resources::CreateInstance<Pelnor::ServicesManager::ServicesManagerSettings>();
    const std::string idfa = "Pelnor.IDFA.IdfaManager";
    settings->registeredServices = {idfa};
    settings->servicesAssemblyNames = {idfa + ", Duel"};
    auto& manager = Pelnor::ServicesManager::ServicesManager::CreateInStage(settings);
    namespace G = Pelnor::ServicesManager::ServicesManagerGettersGenerated;
    auto* found = G::GetIdfaManager(manager);
    // Without this stop, a null from both the getter and GetService would pass the equality below.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, manager.GetService<Pelnor::IDFA::IdfaManager>());
    EXPECT_EQ(G::GetIdfaManager(manager), found);
    EXPECT_EQ(G::GetDeviceLocationManager(manager), nullptr) << "not registered here";
    Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests();
}

}  // namespace
