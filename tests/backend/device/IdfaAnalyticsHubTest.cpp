// The advertising-identifier service reporting to the registry's analytics hub.
#include <gtest/gtest.h>

#include "backend/device/IdfaAnalyticsHub.h"
#include "backend/device/IdfaManager.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/backend/FakeBackend.h"

using namespace AnalyticsTest;
using Pelnor::IDFA::IdfaAnalytics;
using Pelnor::IDFA::IdfaManager;
using Pelnor::ServicesManager::IServiceAsync;
using Pelnor::ServicesManager::ServiceStatus;

TEST(IdfaAnalyticsHub, TheConsentAnswerReachesTheProvidersOfTheRegisteredHub) {
    RegisteredHub f;
    ASSERT_NE(IdfaAnalytics::Find(), nullptr) << "the registry's hub, with no finder set";
    IdfaManager idfa;
    int raised = 0;
    idfa.OnInitialized.Subscribe([&](IServiceAsync*, ServiceStatus) { ++raised; });
    (void)idfa.Init();
    ASSERT_TRUE(RunFramesUntil(f.host, [&] { return raised > 0; }));
    f.host.RunFrames(2);
    // The desktop has no advertising identifier: its error answer is NotDetermined.
    const auto& response = f.Last("idfa consent response");
    EXPECT_EQ(response.value, 1);
    const auto* consent = response.parameters.Find("consent");
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(ParameterText(*consent), "NotDetermined");
    EXPECT_NE(std::find(f.a->properties.begin(), f.a->properties.end(), "idfa consent=NotDetermined"),
              f.a->properties.end());

    IdfaAnalytics::SetFinder({});
    EXPECT_EQ(IdfaAnalytics::Find(), nullptr) << "an empty finder gives none";
}
