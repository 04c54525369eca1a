#include <gtest/gtest.h>

#include "analytics/hub/CommonEvents.h"
#include "analytics/hub/HyperCasualGameEvents.h"
#include "analytics/hub/PopupEvents.h"
#include "analytics/hub/ShopEvents.h"
#include "services/cache/DataCache.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace AnalyticsTest;
using Pelnor::Services::DevTools::Cache::DataCache;
using Keys = std::vector<std::string>;

namespace {

std::string Text(const Recorder::Event& e, const std::string& key) {
    const auto* v = e.parameters.Find(key);
    return v ? ParameterText(*v) : "<absent>";
}

TEST(HyperCasualGameEvents, FirstRunCountsAnAttemptAndASecondRunARetry) {
    const auto saved =
        std::filesystem::temp_directory_path() / ("catalogue-run-" + std::to_string(::getpid()) + ".db");
    {
        RegisteredHub f;
        HyperCasualGameEvents::StartGame("NORMAL", 1);
        const auto& start = f.Last("start game");
        EXPECT_EQ(Text(start, "skin name"), "NONE");
        EXPECT_EQ(Text(start, "attempt"), "1");
        EXPECT_EQ(Text(start, "retry"), "0");
        EXPECT_EQ(Text(start, "mode"), "NORMAL");
        EXPECT_EQ(Text(start, "level"), "1");
        f.host.Advance(3.0);
        HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 1, "NONE", 1);
        EXPECT_EQ(f.EventKeys(), (Keys{"start game", "end game", "game score", "game attempt", "game reached",
                                       "game time"}));
        EXPECT_EQ(f.Last("game attempt").value, 1.0f);
        EXPECT_EQ(Text(f.Last("end game"), "status"), "COMPLETE");
        EXPECT_NEAR(f.Last("game time").value, 3.0f, 0.05f);
        EXPECT_EQ(f.a->properties, (Keys{"game reached=1"}));
        auto record = DataCache::GetJSONObject(HyperCasualGameEvents::CACHE_KEY);
        ASSERT_TRUE(record);
        EXPECT_EQ(
            record->ToString(),
            R"({"numberOfRetries":{"NORMAL1":0},"lastStageCleared":{"NORMAL":1},"numberOfAttempt":{"NORMAL":0}})");
        f.SaveRun(saved);
    }
    {
        RegisteredHub f(saved);
        HyperCasualGameEvents::StartGame("NORMAL", 1);
        EXPECT_EQ(Text(f.Last("start game"), "attempt"), "0");
        EXPECT_EQ(Text(f.Last("start game"), "retry"), "1");
        HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 1, "NONE", 1);
        EXPECT_EQ(f.EventKeys(), (Keys{"start game", "end game", "game score", "game retry", "game time"}));
        EXPECT_TRUE(f.a->properties.empty());
        EXPECT_EQ(
            DataCache::GetJSONObject(HyperCasualGameEvents::CACHE_KEY)["numberOfRetries"]["NORMAL1"].AsInt(),
            1);
    }
    std::filesystem::remove(saved);
}

TEST(HyperCasualGameEvents, AFailureAboveTheLastClearKeepsTheAttemptsAndSkinsAndCustomsJoin) {
    RegisteredHub f;
    AnalyticsParameters custom{{"attempt", Platform::Value::From(99)},
                               {"map", Platform::Value::From("dojo")}};
    HyperCasualGameEvents::StartGame("HARD", 2, "ronin", &custom);
    EXPECT_EQ(f.EventKeys(), (Keys{"play skin", "start game"}));
    EXPECT_EQ(Text(f.Last("play skin"), "name"), "ronin");
    EXPECT_EQ(Text(f.Last("start game"), "attempt"), "1") << "the catalogue's entry wins";
    EXPECT_EQ(Text(f.Last("start game"), "map"), "dojo");
    HyperCasualGameEvents::EndGameFailed("arrow", 40);
    EXPECT_EQ(f.EventKeys(),
              (Keys{"play skin", "start game", "end game", "game score", "game attempt", "game time"}));
    EXPECT_EQ(Text(f.Last("end game"), "death item"), "arrow");
    EXPECT_EQ(Text(f.Last("end game"), "completion"), "40");
    EXPECT_EQ(DataCache::GetJSONObject(HyperCasualGameEvents::CACHE_KEY)["numberOfAttempt"]["HARD"].AsInt(),
              1);
}

TEST(CommonEvents, MenusOpenAndCloseWithTheirDurationAndTheSessionIsCounted) {
    RegisteredHub f;
    CommonEvents::OpenMenu("shop");
    EXPECT_EQ(f.EventKeys(), (Keys{"reachability", "session count", "open menu"}));
    EXPECT_EQ(f.Last("session count").value, 1.0f);
    EXPECT_EQ(f.a->properties, (Keys{"session count=1"}));
    EXPECT_EQ(DataCache::GetJSONObject(CommonEvents::CACHE_KEY)["sessionCount"].AsInt(), 1);
    const std::string status = Text(f.Last("reachability"), "status");
    EXPECT_TRUE(status == "NotReachable" || status == "ReachableViaLocalAreaNetwork") << status;

    f.host.Advance(2.0);
    CommonEvents::OpenMenu("home");
    EXPECT_EQ(f.EventKeys(), (Keys{"reachability", "session count", "open menu", "close menu", "open menu"}));
    const auto& closed = f.Last("close menu");
    EXPECT_EQ(Text(closed, "name"), "shop");
    EXPECT_NEAR(closed.value, 2.0f, 0.05f);
    EXPECT_EQ(Text(closed, "menu"), "shop") << "still open while it closes";
    EXPECT_EQ(Text(f.Last("open menu"), "menu"), "home");
    ShopEvents::TryBuy("sword");
    EXPECT_EQ(Text(f.Last("try buy"), "menu"), "home");
}

TEST(ShopEvents, PopupAndShopEventsCarryTheirParametersInOrder) {
    RegisteredHub f;
    PopupEvents::ShowRatingPopUp("end screen");
    ShopEvents::ResourcesSpent("gold", 2.5f, "coin", "c1");
    ShopEvents::FailBuy("sword", "no money");
    ShopEvents::UnlockSkin("ronin");
    EXPECT_EQ(f.EventKeys(), (Keys{"show popup", "resources spent", "error buy", "unlock"}));
    EXPECT_EQ(f.a->Keys(0), (Keys{"name", "location", "occurence", "id"}));
    // Harmonised keys move to the end, and the slots they leave are filled again latest first.
    EXPECT_EQ(f.a->Keys(1), (Keys{"name", "amount", "itemid", "occurence", "itemtype", "id"}));
    EXPECT_EQ(Text(f.Last("resources spent"), "amount"), "2.5");
    EXPECT_EQ(Text(f.Last("unlock"), "type"), "skin");
}

}  // namespace
