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
    ASSERT_EQ(f.EventKeys(), (Keys{"start game"}));
    EXPECT_EQ(f.a->Text(0, "mode"), "NORMAL");
    EXPECT_EQ(f.a->Text(0, "level"), "1");
    EXPECT_EQ(f.a->Text(0, "attempt"), "1");
    EXPECT_EQ(f.a->Text(0, "skin name"), "NONE");
    f.host.RunFrames(3);
    f.host.Quit();
    EXPECT_EQ(f.EventKeys(),
              (Keys{"start game", "end game", "game score", "game attempt", "game reached", "game time"}));
    EXPECT_EQ(f.Last("end game").parameters.Find("status")->UnboxString(), "COMPLETE");
}

TEST(ServicesManagerGettersGenerated, CacheTheRegisteredServices) {
    RegisteredHub f;
    auto& manager = *Pelnor::ServicesManager::ServicesManager::Instance();
    namespace G = Pelnor::ServicesManager::ServicesManagerGettersGenerated;
    EXPECT_EQ(G::GetAnalyticsCenter(manager), f.hub);
    EXPECT_EQ(G::GetAnalyticsCenter(manager), f.hub);
    EXPECT_EQ(G::GetAttributionManager(manager), nullptr) << "not registered here";
}

}  // namespace
