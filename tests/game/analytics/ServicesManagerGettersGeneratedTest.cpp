/*
 * Starts a registry holding just the remote settings service and checks that the generated getter
 * returns the registry's own instance on the first call and on a repeat.
 */
#include <gtest/gtest.h>

#include "game/analytics/ServicesManagerGettersGenerated.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/backend/remotesettings/RemoteSettingsFixture.h"

TEST(ServicesManagerGettersGenerated, HandOutTheRemoteSettingsService) {
    TestHost host;
    LogCapture log;
    Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests();
    auto& manager = RemoteSettingsTest::StartServices(host, {RemoteSettingsTest::kServiceName});
    namespace G = Pelnor::ServicesManager::ServicesManagerGettersGenerated;
    auto* remote = manager.GetService<Pelnor::RemoteSettings::PelnorRemoteSettings>();
    // Two nulls would compare equal below, so the lookup itself must succeed first.
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(G::GetPelnorRemoteSettings(manager), remote);
    EXPECT_EQ(G::GetPelnorRemoteSettings(manager), remote);
    Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests();
}
