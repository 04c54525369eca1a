// The advertising-identifier service reporting to the registry's analytics hub.
#include <gtest/gtest.h>

#include "backend/device/HubLinks.h"
#include "backend/device/IdfaAnalyticsHub.h"
#include "backend/device/IdfaManager.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/backend/FakeBackend.h"

using namespace AnalyticsTest;
using Pelnor::IDFA::IdfaAnalytics;
using Pelnor::IDFA::IdfaManager;
using Pelnor::Services::ExternalServices::HubLinks;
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
    // The consent goes out twice, as a parameter of the event and as a user property, and both
    // must reach the provider.
    EXPECT_NE(std::find(f.a->properties.begin(), f.a->properties.end(), "idfa consent=NotDetermined"),
              f.a->properties.end());

    IdfaAnalytics::SetFinder({});
    EXPECT_EQ(IdfaAnalytics::Find(), nullptr) << "an empty finder gives none";
}

TEST(IdfaAnalyticsHub, TheReportsGoThroughTheHubLinks) {
    RegisteredHub f;
    // Stands in for the links to analytics. HasHub must answer true here, because Find returns
    // null when the links report no hub.
    struct Recording : HubLinks {
        std::vector<std::string> seen;
        bool HasHub() override { return true; }
        void SendGamePlayEvent(const std::string& key, float value, Parameters& parameters) override {
            const auto* a = parameters.Find("a");
            // The cast keeps the text short: std::to_string of the float 2 would give "2.000000"
            // and not "2".
            seen.push_back(key + "=" + std::to_string(static_cast<int>(value)) +
                           " a=" + (a ? ParameterText(*a) : "none"));
        }
        void SetUserProperty(const std::string& key, const std::string& value) override {
            seen.push_back(key + ":" + value);
        }
    };
    // Puts the default links back when the test ends, even when an ASSERT returns early, as the
    // links are shared by the whole process.
    struct Reset {
        ~Reset() { HubLinks::Set(nullptr); }
    } reset;
    // The local pointer keeps the recording readable after it has been handed to Set.
    auto links = std::make_shared<Recording>();
    HubLinks::Set(links);
    IdfaAnalytics* found = IdfaAnalytics::Find();
    ASSERT_NE(found, nullptr);
    found->SendGamePlayEvent("idfa x", 2, {{"a", "b"}});
    found->SetUserProperty("idfa p", "v");
    EXPECT_EQ(links->seen, (std::vector<std::string>{"idfa x=2 a=b", "idfa p:v"}));
    // Last throws when the provider has seen no such event, which proves that the replaced links
    // took the report.
    EXPECT_THROW(f.Last("idfa x"), std::runtime_error) << "the links, not the hub directly";

    // The base class reports no hub, so Find gives null although the registry still has one.
    HubLinks::Set(std::make_shared<HubLinks>());
    EXPECT_EQ(IdfaAnalytics::Find(), nullptr) << "without analytics' links there is no hub";
    // Null does not mean no links: it brings back the default ones, and Find works again.
    HubLinks::Set(nullptr);
    EXPECT_NE(IdfaAnalytics::Find(), nullptr) << "analytics' links again";
}
