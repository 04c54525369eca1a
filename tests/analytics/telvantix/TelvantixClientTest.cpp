// The event client's format, batching, sessions, properties and purchases, over a transport that
// records what it is handed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/telvantix/TelvantixClient.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace {

using namespace Pelnor::Services::Analytics;
using Platform::Value;

class RecordingClient : public TelvantixClient {
public:
    bool IsReady() const override { return true; }
    std::string Name() const override { return "RecordingTelvantix"; }
    std::string DATASTORE() const override { return "RecordingTelvantixDataStore"; }

    std::vector<Batch> batches;
    std::vector<bool> flushes;
    std::vector<AnalyticsParameters> pushes;
    std::vector<std::string> order;  // "batch 3", "push"
    bool acknowledge = true;
    void SetDebugLogEvents(bool on) { debugLogEvents = on; }

protected:
    Platform::Task<bool> SendFinalEvents(const Batch& list, bool flushing) override {
        batches.push_back(list);
        flushes.push_back(flushing);
        order.push_back("batch " + std::to_string(list.size()));
        return Platform::Task<>::FromResult(bool(acknowledge));
    }
    void SendAllUserProperties(const AnalyticsParameters& properties) override {
        pushes.push_back(properties);
        order.push_back("push");
    }
};

std::string Text(const TelvantixClient::AnalyticsParameters& p, const std::string& key) {
    const Value* v = p.Find(key);
    return v ? Pelnor::Services::ExternalServices::Analytics::ParameterText(*v) : "<absent>";
}

std::vector<std::string> KeysOf(const TelvantixClient::AnalyticsParameters& p) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : p) keys.push_back(k);
    return keys;
}

// The preference store of a run that ends, copied aside for the next run.
void EndRun(TestHost& host, const std::filesystem::path& saved) {
    host.Quit();
    Engine::Prefs::Close();
    std::filesystem::copy_file(host.TempDir() / "prefs.db", saved,
                               std::filesystem::copy_options::overwrite_existing);
}

// A new run over the store an earlier run left.
void ResumeRun(TestHost& host, const std::filesystem::path& saved) {
    Engine::Prefs::Close();
    std::filesystem::copy_file(saved, host.TempDir() / "prefs.db",
                               std::filesystem::copy_options::overwrite_existing);
    Engine::Prefs::SetPath(host.TempDir() / "prefs.db");
}

struct ClientFixture {
    Platform::ManualClock clock{1717234200000};  // 2024-06-01T09:30:00Z
    TestHost host;
    LogCapture log;
    std::unique_ptr<RecordingClient> client = std::make_unique<RecordingClient>();
    ClientFixture() { client->Init(nullptr); }
    void Send(const std::string& key, TelvantixClient::AnalyticsParameters p = {}, float value = 0) {
        client->SendEvent(key, value, p);
    }
};

TEST(TelvantixClient, MovesReservedAndSpacedKeysAndAddsTheMandatoryBlockInOrder) {
    ClientFixture f;
    TelvantixClient::AnalyticsParameters p;
    p["skin name"] = Value::From(std::string("A"));
    p["date"] = Value::From(std::string("X"));
    p["id"] = Value::From(std::string("1718000000_abc"));
    f.Send("start game", p, 1);
    f.client->FlushBatching();
    ASSERT_EQ(f.client->batches.size(), 1u);
    const auto& event = f.client->batches[0].at(0);
    EXPECT_EQ(event.name, "start game");
    struct {
        TelvantixClient::AnalyticsParameters parameters;
    } e{event.Attributes()};
    // The mandatory block in its order (a moved key's freed place may be taken by one of them).
    std::vector<std::string> mandatory;
    for (const auto& k : KeysOf(e.parameters))
        if (k != "skin_name" && k != "custom_date" && k != "id") mandatory.push_back(k);
    EXPECT_EQ(mandatory, (std::vector<std::string>{"date", "app_slug", "platform", "user_id", "session_id",
                                                   "session_number", "session_play_time", "total_play_time",
                                                   "app_version"}));
    EXPECT_EQ(e.parameters.Count(), 12u);
    EXPECT_EQ(Text(e.parameters, "skin_name"), "A");
    EXPECT_EQ(Text(e.parameters, "custom_date"), "X");
    EXPECT_EQ(Text(e.parameters, "date"), "2024-06-01T09:30:00Z");
    EXPECT_EQ(Text(e.parameters, "platform"), "android");
    EXPECT_EQ(Text(e.parameters, "session_number"), "1");
    EXPECT_EQ(Text(e.parameters, "session_id"), TelvantixClient::SessionId());
    EXPECT_EQ(TelvantixClient::SessionId().size(), 32u);
    EXPECT_EQ(Text(e.parameters, "user_id"), *TelvantixClient::GetUserId());
}

TEST(TelvantixClient, ThroughTheHubKeysComeBackToTheirWireForm) {
    ClientFixture f;
    auto file = f.host.TempDir() / "resources" / "Analytics" / "AnalyticsConfig.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"configurations": [
        {"$type": "Pelnor.Services.ExternalServices.Analytics.GoogleTelvantixConfig",
         "name": "RecordingTelvantix", "useForGamePlay": true}]})";
    Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter hub;
    hub.SetProviderFactories({[] { return std::make_unique<RecordingClient>(); }});
    hub.Init();
    auto* client = dynamic_cast<RecordingClient*>(hub.GetProvider("RecordingTelvantix"));
    ASSERT_NE(client, nullptr);
    TelvantixClient::AnalyticsParameters p;
    p["skin_name"] = Value::From(std::string("A"));
    p["date"] = Value::From(std::string("X"));
    hub.SendGamePlayEvent("Start_Game", 1, p);
    hub.SendGamePlayEvent("ab NewUI B", 1);
    hub.SendGamePlayEvent("after", 1);
    f.host.RunFrames(2);
    client->FlushBatching();
    ASSERT_EQ(client->batches.size(), 1u);
    const auto& b = client->batches[0];
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].name, "start game");
    EXPECT_EQ(Text(b[0].parameters, "skin_name"), "A");
    EXPECT_EQ(Text(b[0].parameters, "custom_date"), "X");
    EXPECT_EQ(b[1].name, "ab newui b");
    EXPECT_EQ(Text(b[2].Attributes(), "ab_test_name"), "newui");
    EXPECT_EQ(Text(b[2].Attributes(), "ab_group_name"), "b");
}

TEST(TelvantixClient, AbEventSetsTestAndGroupOnlyWithThreeParts) {
    struct Case {
        const char* event;
        const char* test;
        const char* group;
    };
    for (const Case& c : {Case{"ab new ui b", "<absent>", "<absent>"}, Case{"ab x", "<absent>", "<absent>"},
                          Case{"ab newui b", "newui", "b"}}) {
        ClientFixture f;
        f.Send(c.event);
        f.Send("later");
        f.client->FlushBatching();
        ASSERT_EQ(f.client->batches.size(), 1u) << c.event;
        for (const auto& e : f.client->batches[0]) {
            EXPECT_EQ(Text(e.Attributes(), "ab_test_name"), c.test) << c.event << " / " << e.name;
            EXPECT_EQ(Text(e.Attributes(), "ab_group_name"), c.group) << c.event << " / " << e.name;
        }
    }
}

TEST(TelvantixClient, PurchaseNeedsTheWholeTransactionBlock) {
    ClientFixture f;
    TelvantixClient::AnalyticsParameters partial;
    partial["product_id"] = Value::From(std::string("gem"));
    partial["name"] = Value::From(std::string("n"));
    f.Send("purchase", partial);
    TelvantixClient::AnalyticsParameters full;
    for (const char* k :
         {"product_id", "currency_code", "quantity", "unit_price", "iap_total", "transaction_id"})
        full[k] = Value::From(std::string("v"));
    f.Send("purchase", full);
    f.Send("level up", full);
    f.client->FlushBatching();
    const auto& b = f.client->batches.at(0);
    EXPECT_EQ(b[0].name, "custom_purchase");
    EXPECT_EQ(Text(b[0].parameters, "custom_product_id"), "gem");
    EXPECT_EQ(Text(b[0].parameters, "custom_name"), "n");
    EXPECT_EQ(b[1].name, "purchase");
    EXPECT_EQ(Text(b[1].parameters, "product_id"), "v");
    EXPECT_EQ(b[2].name, "level up");  // all six: kept as they are
    EXPECT_EQ(Text(b[2].parameters, "iap_total"), "v");
}

TEST(TelvantixClient, PurchaseFiguresAndLifetimeTotal) {
    ClientFixture f;
    f.client->SendTransaction("gem", "EUR", 2, 0.29, "t1", "receipt", "sig", "info");
    EXPECT_DOUBLE_EQ(f.client->DataStore()->ltv_iap, 0.29 * 100.0 * 2);
    EXPECT_EQ(f.client->DataStore()->ltv_iap, 28.999999999999996 * 2);
    ASSERT_EQ(f.client->pushes.size(), 1u);
    EXPECT_EQ(Text(f.client->pushes[0], "ltv_iap"), "58");
    // A quit with no batch running still saves the total.
    f.host.Quit();
    auto stored = Pelnor::Services::DevTools::Cache::DataCache::GetOne<SpecificTelvantixDataStore>(
        "RecordingTelvantixDataStore", true);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->ltv_iap, 58);
}

TEST(TelvantixClient, UserPropertiesRenameReservedNamesAndPushTheWholeRecord) {
    ClientFixture f;
    f.client->SetUserProperty("country", std::string("FR"));
    EXPECT_TRUE(f.log.Contains(
        "The key 'country' can't be used for an user property, it will be renamed 'custom_country'.",
        Engine::EngineLogType::Warning));
    f.client->SetUserProperty("level", 3);
    f.client->SetUserProperty("ratio", 0.5f);
    f.client->SetUserProperty("vip", true);
    f.client->SetUserProperty("init", std::string());  // no value: nothing stored, still pushed
    ASSERT_EQ(f.client->pushes.size(), 5u);
    const auto& last = f.client->pushes.back();
    auto keys = KeysOf(last);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 20),
              (std::vector<std::string>{
                  "user_id",      "app_slug",     "platform",        "idfa",      "adid",
                  "country",      "country_code", "continent",       "region",    "city",
                  "gender",       "nb_sessions",  "total_play_time", "ltv_iap",   "last_session_date",
                  "install_date", "app_version",  "install_version", "client_ts", "device_model"}));
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 20, keys.end()),
              (std::vector<std::string>{"custom_country", "level", "ratio", "vip"}));
    EXPECT_EQ(Text(last, "custom_country"), "FR");
    EXPECT_EQ(Text(last, "ratio"), "0.5");
    EXPECT_EQ(Text(last, "vip"), "True");
    EXPECT_EQ(Text(last, "client_ts"), "1717234200");
}

TEST(TelvantixClient, DiagnosticLabelsNameEachEventById) {
    ClientFixture f;
    TelvantixClient::Batch batch(2);
    batch[0].name = "start game";
    batch[0].parameters["id"] = Value::From(std::string("1718000000_a"));
    batch[1].name = "end game";
    batch[1].parameters["id"] = Value::From(std::string("1718000001_b"));
    EXPECT_EQ(f.client->GenerateEventsLogs(batch), std::nullopt);
    EXPECT_EQ(f.client->GenerateUserPropLogs(), std::nullopt);
    f.client->SetDebugLogEvents(true);
    EXPECT_EQ(f.client->GenerateEventsLogs(batch), "events [start game_1718000000_a, end game_1718000001_b]");
    batch.pop_back();
    EXPECT_EQ(f.client->GenerateEventsLogs(batch), "event [start game_1718000000_a]");
    const auto label = f.client->GenerateUserPropLogs().value_or("");
    EXPECT_EQ(label.size(), std::string("userProperty_").size() + 36);
    EXPECT_EQ(label.rfind("userProperty_", 0), 0u);
}

TEST(TelvantixClient, BatchesForFiveSecondsOrUntilFocusIsLost) {
    ClientFixture f;
    f.Send("one");
    f.host.Advance(4.5);
    EXPECT_TRUE(f.client->batches.empty());
    f.host.Advance(0.6);
    ASSERT_EQ(f.client->batches.size(), 1u);
    EXPECT_EQ(f.client->batches[0].size(), 1u);
    EXPECT_FALSE(f.client->flushes[0]);

    f.client->order.clear();
    f.Send("a");
    f.Send("b");
    f.Send("c");
    f.host.SetFocus(false);
    f.host.RunFrames(1);
    EXPECT_EQ(f.client->order, (std::vector<std::string>{"batch 3", "push"}));
    EXPECT_TRUE(f.client->flushes.back());
    EXPECT_EQ(f.client->KeptEvents(), 0u);
}

TEST(TelvantixClient, SessionRenewsAfterSixHundredSecondsAway) {
    for (int away : {599, 600}) {
        ClientFixture f;
        const std::string before = TelvantixClient::SessionId();
        const int32_t sessions = TelvantixClient::CommonDataStore()->nb_sessions;
        f.host.SetFocus(false);
        f.host.RunFrames(1);
        f.clock.AdvanceMs(away * 1000);
        f.host.SetFocus(true);
        f.host.RunFrames(1);
        EXPECT_EQ(TelvantixClient::SessionId() != before, away == 600) << away;
        EXPECT_EQ(TelvantixClient::CommonDataStore()->nb_sessions, sessions);
    }
}

TEST(TelvantixClient, CommonRecordCountsRunsAndKeepsFirstRunDates) {
    auto saved =
        std::filesystem::temp_directory_path() / ("telvantix-runs-" + std::to_string(::getpid()) + ".db");
    std::string firstRun;
    {
        ClientFixture f;
        auto common = TelvantixClient::CommonDataStore();
        EXPECT_EQ(common->nb_sessions, 1);
        EXPECT_EQ(common->installDate, "2024-06-01T09:30:00Z");
        EXPECT_EQ(common->lastSessionDate, common->installDate);
        EXPECT_EQ(common->currentSessionDate, common->installDate);
        EXPECT_EQ(common->ToJSON()->ToString().rfind(
                      "{\"user_id\":\"" + common->userId + "\",\"nb_sessions\":1,", 0),
                  0u);
        firstRun = common->currentSessionDate;
        EndRun(f.host, saved);
    }
    TestHost::ResetProcessState();
    {
        Platform::ManualClock later{1717320600000};  // a day on
        TestHost host;
        ResumeRun(host, saved);
        RecordingClient client;
        client.Init(nullptr);
        auto common = TelvantixClient::CommonDataStore();
        EXPECT_EQ(common->nb_sessions, 2);
        EXPECT_EQ(common->lastSessionDate, firstRun);
        EXPECT_EQ(common->currentSessionDate, "2024-06-02T09:30:00Z");
        EXPECT_EQ(common->installDate, firstRun);
    }
    std::filesystem::remove(saved);
}

TEST(TelvantixClient, UnacknowledgedBatchesAreKeptInOrderAndBounded) {
    ClientFixture f;
    f.client->acknowledge = false;
    f.Send("first");
    f.host.Advance(5.1);
    f.Send("second");
    f.host.Advance(5.1);
    // One send at a time: the second waits behind the first, which is retried.
    EXPECT_EQ(f.client->KeptEvents(), 2u);
    f.client->acknowledge = true;
    for (int i = 0; i < 200 && f.client->KeptEvents() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        f.host.RunFrames(1);
    }
    EXPECT_EQ(f.client->KeptEvents(), 0u);
    std::vector<std::string> names;
    for (const auto& b : f.client->batches) names.push_back(b.at(0).name);
    EXPECT_EQ(names.back(), "second");
    EXPECT_EQ(std::count(names.begin(), names.end(), "second"), 1);
    EXPECT_EQ(names[names.size() - 2], "first");

    // Past the bound the oldest waiting events go, with one warning giving the count.
    f.client->acknowledge = false;
    f.Send("stuck");
    f.host.Advance(5.1);
    for (size_t i = 0; i < TelvantixClient::MaxKeptEvents + 5; ++i) f.Send("flood " + std::to_string(i));
    f.host.Advance(5.1);
    EXPECT_EQ(f.client->KeptEvents(), TelvantixClient::MaxKeptEvents);
    EXPECT_TRUE(f.log.Contains("6 unsent events were dropped", Engine::EngineLogType::Warning));
    ASSERT_EQ(f.client->DataStore()->pendingBatches.size(), 1u);
    EXPECT_EQ(f.client->DataStore()->pendingBatches.front().at(0).name, "flood 5");
}

TEST(TelvantixClient, EventsUnsentAtQuitGoAtTheNextStart) {
    auto saved =
        std::filesystem::temp_directory_path() / ("telvantix-quit-" + std::to_string(::getpid()) + ".db");
    {
        ClientFixture f;
        f.client->acknowledge = false;
        f.Send("round end");
        EndRun(f.host, saved);
    }
    TestHost::ResetProcessState();
    {
        TestHost host;
        ResumeRun(host, saved);
        RecordingClient client;
        client.Init(nullptr);
        ASSERT_EQ(client.batches.size(), 1u);
        EXPECT_EQ(client.batches[0].at(0).name, "round end");
        host.RunFrames(1);  // the acknowledgement is handled on the main thread
        EXPECT_EQ(client.KeptEvents(), 0u);
    }
    std::filesystem::remove(saved);
}

}  // namespace
