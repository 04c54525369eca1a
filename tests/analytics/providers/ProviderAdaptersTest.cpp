#include <gtest/gtest.h>

#include "analytics/hub/AnalyticsLinks.h"
#include "analytics/providers/AdjustProvider.h"
#include "analytics/providers/FBDelegate.h"
#include "analytics/providers/FacebookAnalytics.h"
#include "analytics/providers/FbWraper.h"
#include "analytics/providers/GameAnalyticsProvider.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "foundation/json/JSONObject.h"
#include "platform/core/Culture.h"
#include "platform/sdks/AttributionSdk.h"
#include "platform/sdks/GameAnalyticsSdk.h"
#include "platform/sdks/SocialSdk.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::ExternalServices::Analytics;
using Pelnor::Tools::Facebook::FBDelegate;
using Pelnor::Tools::Facebook::FbWraper;
namespace Sdks = Platform::Sdks;

namespace {

// Fresh desktop stand-ins (they record every call) for each test, and the default links back after.
struct Adapters {
    TestHost host;
    LogCapture log;
    std::shared_ptr<Sdks::DesktopAttributionSdk> attribution =
        std::make_shared<Sdks::DesktopAttributionSdk>();
    std::shared_ptr<Sdks::DesktopSocialSdk> social = std::make_shared<Sdks::DesktopSocialSdk>();
    std::shared_ptr<Sdks::DesktopGameAnalyticsSdk> games = std::make_shared<Sdks::DesktopGameAnalyticsSdk>();
    Adapters() {
        Sdks::AttributionSdkSlot::Set(attribution);
        Sdks::SocialSdkSlot::Set(social);
        Sdks::GameAnalyticsSdkSlot::Set(games);
    }
    ~Adapters() {
        Sdks::AttributionSdkSlot::Set(nullptr);
        Sdks::SocialSdkSlot::Set(nullptr);
        Sdks::GameAnalyticsSdkSlot::Set(nullptr);
        AnalyticsLinks::Set(nullptr);
    }
    template <class T>
    T* Config() {
        return Engine::Resources::CreateInstance<T>();
    }
};

// A social SDK whose start-up fails, or whose log-in and Graph answers are scripted.
struct ScriptedSocial : Sdks::DesktopSocialSdk {
    bool initialises = true;
    Sdks::SocialLoginResult login;
    Sdks::SocialGraphResult graph;
    InitCallback pendingInit;
    void Init(InitCallback onInit, HideCallback onHide) override {
        hide = std::move(onHide);
        pendingInit = std::move(onInit);
    }
    bool IsInitialized() const override { return initialised; }
    void Finish() {
        initialised = initialises;
        pendingInit();
    }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) override {
        asked = permissions;
        done(login);
    }
    void GraphGet(const std::string& route, const Platform::Dictionary<std::string, std::string>&,
                  GraphCallback done) override {
        routes.push_back(route);
        done(graph);
    }
    HideCallback hide;
    bool initialised = false;
    std::vector<std::string> asked, routes;
};

TEST(ProviderAdapters, PurchaseFiguresOfEachAdapter) {
    Platform::ScopedCulture german(Platform::Culture::Named("de-DE"));
    Adapters f;
    auto* adjustConfig = f.Config<AdjustAnalyticsConfig>();
    adjustConfig->AdjustIAPEventTokenAndroid = "iap-token";
    AdjustProvider adjust;
    adjust.Init(adjustConfig);
    FacebookAnalytics facebook;
    facebook.Init(f.Config<FacebookAnalyticsConfig>());
    GameAnalyticsProvider games;
    games.Init(f.Config<GameAnalyticsConfig>());

    for (auto* provider : std::initializer_list<IAnalyticsProvider*>{&adjust, &facebook, &games})
        provider->SendTransaction("gems", "USD", 1, 4.99, "t-1", "receipt", "signature", "other");

    ASSERT_EQ(f.attribution->events.size(), 1u);
    const auto& tracked = f.attribution->events[0];
    EXPECT_EQ(tracked.eventToken, "iap-token");
    EXPECT_DOUBLE_EQ(tracked.revenue, 4.99);
    EXPECT_EQ(tracked.currency, "USD");
    EXPECT_EQ(tracked.transactionId, "t-1");
    EXPECT_EQ(
        tracked.callbackParameters,
        (std::vector<std::pair<std::string, std::string>>{
            {"product_id", "gems"}, {"quantity", "1"}, {"unit_price", "4.99"}, {"other_infos", "other"}}));
    EXPECT_EQ(f.social->calls.back(), "purchase 4.99 USD");
    ASSERT_EQ(f.games->businessEvents.size(), 1u);
    EXPECT_EQ(f.games->businessEvents[0].amount, 499);
    EXPECT_EQ(f.games->businessEvents[0].itemType, "IAP");
    EXPECT_EQ(f.games->businessEvents[0].itemId, "gems");

    adjust.SendTransaction("gems", "USD", 3, 0.29, "t-2", "", "", "");
    EXPECT_DOUBLE_EQ(f.attribution->events[1].revenue, 0.29 * 3);
    const std::pair<double, int32_t> cents[] = {{0.29, 29}, {4.99, 499}, {0.0, 0}, {19.999, 2000}};
    for (const auto& [price, want] : cents)
        EXPECT_EQ(GameAnalyticsProvider::AmountInCents(price), want) << price;
}

TEST(ProviderAdapters, AdjustStartsWithTheUserIdAndIgnoresEvents) {
    Adapters f;
    AdjustProvider adjust;
    EXPECT_FALSE(adjust.IsReady());
    int flushed = 0;
    adjust.RegisterInitializationCallBack([&] { ++flushed; });
    auto* config = f.Config<AdjustAnalyticsConfig>();
    config->AdjustAppTokenAndroid = "app-token";
    config->ForProduction = true;
    adjust.Init(config);
    EXPECT_TRUE(adjust.IsReady());
    EXPECT_EQ(flushed, 1);
    EXPECT_EQ(f.attribution->sessionParameters,
              (std::vector<std::pair<std::string, std::string>>{{"user_id_concat", "|"}}));
    ASSERT_EQ(f.attribution->starts.size(), 1u);
    EXPECT_EQ(f.attribution->starts[0].appToken, "app-token");
    EXPECT_TRUE(f.attribution->starts[0].production);
    EXPECT_TRUE(f.log.Contains("[Adjust] Set User Id to: |", Engine::EngineLogType::Log));
    AnalyticsParameters p{{"a", Platform::Value::From(1)}};
    adjust.SendEvent("ignored", 1, p);
    EXPECT_TRUE(f.attribution->events.empty());

    struct Links : AnalyticsLinks {
        std::string id;
        bool CanUseDeviceIdentifier() override { return true; }
        std::string GetDeviceIdentifier() override { return id; }
        std::string TelvantixUserId() override { return "user-7"; }
    };
    auto links = std::make_shared<Links>();
    AnalyticsLinks::Set(links);
    AdjustProvider withId;
    withId.Init(config);
    EXPECT_EQ(f.attribution->sessionParameters.back().second, "user-7|");
    EXPECT_TRUE(f.log.Contains("Pelnor device Id not found.", Engine::EngineLogType::Error));
    links->id = "device-9";
    AdjustProvider withDevice;
    withDevice.Init(config);
    EXPECT_EQ(f.attribution->sessionParameters.back().second, "user-7|device-9");

    AdjustProvider unset;
    unset.Init(nullptr);
    EXPECT_TRUE(f.log.Contains("No AnalyticsConfigTemplate attached to the Adjust provider.",
                               Engine::EngineLogType::Warning));
}

TEST(ProviderAdapters, GameAnalyticsDesignEventsCarryOnlyKeyAndValue) {
    Adapters f;
    GameAnalyticsProvider games;
    EXPECT_TRUE(games.IsReady());
    games.Init(f.Config<GameAnalyticsConfig>());
    EXPECT_EQ(f.games->initializations, 1);
    AnalyticsParameters p{{"score", Platform::Value::From(9)}};
    games.SendEvent("end game", 2.5f, p);
    EXPECT_EQ(f.games->designEvents, (std::vector<std::pair<std::string, float>>{{"end game", 2.5f}}));
}

TEST(ProviderAdapters, FacebookIsReadyOnceTheSdkStartsAndForwardsTheHubsMap) {
    Adapters f;
    auto social = std::make_shared<ScriptedSocial>();
    Sdks::SocialSdkSlot::Set(social);
    FacebookAnalytics facebook;
    facebook.Init(f.Config<FacebookAnalyticsConfig>());
    EXPECT_FALSE(facebook.IsReady());
    std::vector<bool> told;
    FbWraper::OnInitialized().Subscribe([&](bool state) { told.push_back(state); });
    social->Finish();
    EXPECT_TRUE(facebook.IsReady());
    EXPECT_TRUE(FbWraper::IsInitialized());
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(social->calls, (std::vector<std::string>{"activate app"}));
    AnalyticsParameters p{{"score", Platform::Value::From(3)}};
    facebook.SendEvent("end game", 1, p);
    EXPECT_EQ(social->calls.back(), "event end game 1 (1 parameters)");

    social->hide(false);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    social->hide(true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST(ProviderAdapters, AFailedSocialStartIsLoggedAndNeverReady) {
    Adapters f;
    auto social = std::make_shared<ScriptedSocial>();
    social->initialises = false;
    Sdks::SocialSdkSlot::Set(social);
    FacebookAnalytics facebook;
    facebook.Init(f.Config<FacebookAnalyticsConfig>());
    social->Finish();
    EXPECT_FALSE(facebook.IsReady());
    EXPECT_TRUE(FbWraper::IsInitialized()) << "the callback ran";
    EXPECT_TRUE(social->calls.empty()) << "no activation";
}

TEST(ProviderAdapters, LogInResolvesWithTheProfileOrRejects) {
    Adapters f;
    auto social = std::make_shared<ScriptedSocial>();
    Sdks::SocialSdkSlot::Set(social);
    std::string error;
    FbWraper::Instance().LogIn().Catch([&](const std::exception& e) { error = e.what(); });
    EXPECT_EQ(error, "User cancelled login");
    EXPECT_EQ(social->asked, (std::vector<std::string>{"public_profile", "email", "user_friends",
                                                       "user_birthday", "user_location", "user_gender"}));

    social->login = {true, "tok", ""};
    social->graph = {false, "", true, R"({"id": "42", "first_name": "Ana"})"};
    Pelnor::Libs::JSON::JSONObjectPtr profile;
    FbWraper::Instance().LogIn().Then([&](const Pelnor::Libs::JSON::JSONObjectPtr& me) { profile = me; });
    f.host.RunFrames(2);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile["id"].Value(), "42");
    EXPECT_EQ(profile["access_token"].Value(), "tok");
    EXPECT_EQ(
        social->routes,
        (std::vector<std::string>{"me?fields=id, first_name, last_name, gender, email, birthday, location"}));

    social->graph = {false, "expired", false, "{}"};
    FBDelegate call("me");
    std::string failure;
    call.ResultPromise().Catch([&](const std::exception& e) { failure = e.what(); });
    call.StartCall();
    f.host.RunFrames(2);
    EXPECT_EQ(failure, "Route : me Error: expired result : {}");
}

}  // namespace
