// The event client's format, batching, sessions, properties and purchases, over a transport that
// records what it is handed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/pubsub/PubSubWrapper.h"
#include "analytics/telvantix/TelvantixClient.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace {

using namespace Pelnor::Services::Analytics;
using Platform::Value;

// Replaces the transport with lists: each batch and each property record goes into a vector when
// it is handed over, and the send's answer is the current value of acknowledge. The tests steer
// the client through these fields and then read the vectors, so no network is involved.
class RecordingClient : public TelvantixClient {
public:
    bool IsReady() const override { return ready; }
    std::string Name() const override { return "RecordingTelvantix"; }
    std::string DATASTORE() const override { return "RecordingTelvantixDataStore"; }

    // One entry for each attempt to send, not for each distinct batch: a batch that is refused and
    // tried again shows up again. Tests that count batches have to allow for that when acknowledge
    // is false.
    std::vector<Batch> batches;
    // Runs parallel to batches, so flushes[i] tells how batches[i] was sent.
    std::vector<bool> flushes;
    std::vector<AnalyticsParameters> pushes;
    // Interleaves both kinds of send, which batches and pushes cannot show on their own; the focus
    // test uses it to check that the events leave before the user record.
    std::vector<std::string> order;  // "batch 3", "push"
    // Read at the moment of a send, so changing it affects the next attempt and not one already
    // answered.
    bool acknowledge = true;
    bool ready = true;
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
        order.emplace_back("push");
    }
};

// Gives the text a parameter has on the wire. A missing key reads as "<absent>", so it can be told
// from a parameter that is present with an empty text, which reads as "".
std::string Text(const TelvantixClient::AnalyticsParameters& p, const std::string& key) {
    const Value* v = p.Find(key);
    return v ? Pelnor::Services::ExternalServices::Analytics::ParameterText(*v) : "<absent>";
}

// Keeps the iteration order of the parameters, because several tests compare the order of the keys
// and not just which ones are there.
std::vector<std::string> KeysOf(const TelvantixClient::AnalyticsParameters& p) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : p) keys.push_back(k);
    return keys;
}

// The preference store of a run that ends, copied aside for the next run.
void EndRun(TestHost& host, const std::filesystem::path& saved) {
    // Quitting comes first, as this is when the client saves its unsent events and totals; a copy
    // taken before it would lack them. The client must therefore still be alive when EndRun is
    // called.
    host.Quit();
    // The store is closed before the copy so that the file is not in use while it is read. The
    // host has to outlive this function's work, since the file lies in its folder.
    Engine::Prefs::Close();
    std::filesystem::copy_file(host.TempDir() / "prefs.db", saved,
                               std::filesystem::copy_options::overwrite_existing);
}

// A new run over the store an earlier run left.
void ResumeRun(TestHost& host, const std::filesystem::path& saved) {
    // The new host's store is closed, its file replaced, and the path set again so that the next
    // access reads the copied data. This must happen before the client's Init, which picks up the
    // stored events. The saved file itself stays untouched, as the run works on its own copy.
    Engine::Prefs::Close();
    std::filesystem::copy_file(saved, host.TempDir() / "prefs.db",
                               std::filesystem::copy_options::overwrite_existing);
    Engine::Prefs::SetPath(host.TempDir() / "prefs.db");
}

struct ClientFixture {
    // Members are built in this order and destroyed in reverse: the clock is fixed before the host
    // starts and outlives it, and the client goes first, while the log and the host still exist.
    Platform::ManualClock clock{1717234200000};  // 2024-06-01T09:30:00Z
    TestHost host;
    LogCapture log;
    std::unique_ptr<RecordingClient> client = std::make_unique<RecordingClient>();
    ClientFixture() { client->Init(nullptr); }
    void Send(const std::string& key, TelvantixClient::AnalyticsParameters p = {}, float value = 0) {
        client->SendEvent(key, value, p);
    }
};

// A new run over the store an earlier run left, its client started.
struct NextRun {
    // A base step disguised as a member: being declared first, its constructor runs before the
    // host and the client are built, so that neither starts with process-wide state, such as the
    // session, left by the earlier run. Moving it below them would reset that state too late.
    struct ProcessReset {
        ProcessReset() { TestHost::ResetProcessState(); }
    } reset;
    TestHost host;
    RecordingClient client;
    explicit NextRun(const std::filesystem::path& saved) {
        // The host and client objects exist by now, but the client has not been started. The store
        // is swapped in between, so Init finds the earlier run's data; the other way round it
        // would start on an empty store.
        ResumeRun(host, saved);
        client.Init(nullptr);
    }
};

// A space in a key becomes an underscore, so "skin name" turns into skin_name. The caller's date
// clashes with the mandatory one and moves to custom_date, which leaves date free for the time of
// the event.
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
    // Drops the three keys that came from the caller, so the comparison covers the order of the
    // mandatory ones alone.
    for (const auto& k : KeysOf(e.parameters))
        if (k != "skin_name" && k != "custom_date" && k != "id") mandatory.push_back(k);
    EXPECT_EQ(mandatory, (std::vector<std::string>{"date", "app_slug", "platform", "user_id", "session_id",
                                                   "session_number", "session_play_time", "total_play_time",
                                                   "app_version"}));
    // Three parameters from the caller plus nine mandatory ones. The optional test and group keys
    // are missing here because no ab event was sent.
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
    // The configuration must be on disk before hub.Init, which sets up its providers from it. Its
    // name has to match what RecordingClient::Name returns, or the lookup below finds nothing.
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
    // Gives the hub frames in which to hand its events to the client; the flush after it can send
    // just what the client has already received.
    f.host.RunFrames(2);
    client->FlushBatching();
    ASSERT_EQ(client->batches.size(), 1u);
    const auto& b = client->batches[0];
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].name, "start game");
    EXPECT_EQ(Text(b[0].parameters, "skin_name"), "A");
    EXPECT_EQ(Text(b[0].parameters, "custom_date"), "X");
    EXPECT_EQ(b[1].name, "ab newui b");
    // Index 2 is the event named "after", not the ab event itself: the test and group stay set for
    // later events. They arrive in lower case, "NewUI" as "newui".
    EXPECT_EQ(Text(b[2].Attributes(), "ab_test_name"), "newui");
    EXPECT_EQ(Text(b[2].Attributes(), "ab_group_name"), "b");
}

// The event name is split at its spaces, and exactly three parts are needed: "ab new ui b" has
// four and "ab x" has two, so neither sets anything, while "ab newui b" gives test newui and group
// b.
TEST(TelvantixClient, AbEventSetsTestAndGroupOnlyWithThreeParts) {
    struct Case {
        const char* event;
        const char* test;
        const char* group;
    };
    for (const Case& c : {Case{"ab new ui b", "<absent>", "<absent>"}, Case{"ab x", "<absent>", "<absent>"},
                          Case{"ab newui b", "newui", "b"}}) {
        // A new fixture for each case, since a test and group once set would carry over into the
        // events of the next case.
        ClientFixture f;
        f.Send(c.event);
        f.Send("later");
        f.client->FlushBatching();
        ASSERT_EQ(f.client->batches.size(), 1u) << c.event;
        // Both events are checked: the ab event already carries its own test and group, and so
        // does the one sent after it.
        for (const auto& e : f.client->batches[0]) {
            EXPECT_EQ(Text(e.Attributes(), "ab_test_name"), c.test) << c.event << " / " << e.name;
            EXPECT_EQ(Text(e.Attributes(), "ab_group_name"), c.group) << c.event << " / " << e.name;
        }
    }
}

TEST(TelvantixClient, PurchaseNeedsTheWholeTransactionBlock) {
    ClientFixture f;
    // Just one of the six transaction keys is present, so neither the event name nor that key may
    // keep its reserved form: they become custom_purchase and custom_product_id. The key name is
    // reserved as well and turns into custom_name.
    TelvantixClient::AnalyticsParameters partial;
    partial["product_id"] = Value::From(std::string("gem"));
    partial["name"] = Value::From(std::string("n"));
    f.Send("purchase", partial);
    TelvantixClient::AnalyticsParameters full;
    for (const char* k :
         {"product_id", "currency_code", "quantity", "unit_price", "iap_total", "transaction_id"})
        full[k] = Value::From(std::string("v"));
    f.Send("purchase", full);
    // The rule for the transaction keys looks at the parameters and not at the event name, so an
    // ordinary event with all six keeps them unprefixed.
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
    // Pins the order of the arithmetic: the price times 100 comes first, then the quantity. In
    // doubles 0.29 * 100 is 28.999999999999996, so the total is slightly under 58 and is kept
    // without rounding, although its pushed text reads "58".
    EXPECT_EQ(f.client->DataStore()->ltv_iap, 28.999999999999996 * 2);
    ASSERT_EQ(f.client->pushes.size(), 1u);
    EXPECT_EQ(Text(f.client->pushes[0], "ltv_iap"), "58");
    // A quit with no batch running still saves the total.
    f.host.Quit();
    auto stored = Pelnor::Services::DevTools::Cache::DataCache::GetOne<SpecificTelvantixDataStore>(
        "RecordingTelvantixDataStore", true);
    ASSERT_TRUE(stored);
    // The stored value may differ from 58 in its last bit, which EXPECT_DOUBLE_EQ tolerates; an
    // exact comparison with 58 would be too strict for the unrounded total.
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
    f.client->PushUserProperties("init");  // no value: nothing stored, still pushed
    // Four calls to SetUserProperty and one to PushUserProperties: each pushes at once, and each
    // push carries the whole record and not just the property that changed.
    ASSERT_EQ(f.client->pushes.size(), 5u);
    const auto& last = f.client->pushes.back();
    auto keys = KeysOf(last);
    // The first 20 keys are the fixed part of the record. The client's own country stays among
    // them, which is why a property of that name has to be renamed.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 20),
              (std::vector<std::string>{
                  "user_id",      "app_slug",     "platform",        "idfa",      "adid",
                  "country",      "country_code", "continent",       "region",    "city",
                  "gender",       "nb_sessions",  "total_play_time", "ltv_iap",   "last_session_date",
                  "install_date", "app_version",  "install_version", "client_ts", "device_model"}));
    // The rest are the properties the game has set. The list ends with vip, so "init", which was
    // pushed without a value, left no key behind.
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 20, keys.end()),
              (std::vector<std::string>{"custom_country", "level", "ratio", "vip"}));
    EXPECT_EQ(Text(last, "custom_country"), "FR");
    EXPECT_EQ(Text(last, "ratio"), "0.5");
    EXPECT_EQ(Text(last, "vip"), "True");
    // In whole seconds, unlike the clock: 1717234200000 ms becomes 1717234200.
    EXPECT_EQ(Text(last, "client_ts"), "1717234200");
}

// Labels exist only while debugLogEvents is on; otherwise both generators return no value. An
// event's label is its name, an underscore and its id, and the leading word is "events" for two
// entries but "event" for one.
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
    // Brings the total to 5.1 s, just past the five seconds a batch stays open, while the 4.5 s
    // before it were just short of them.
    f.host.Advance(0.6);
    ASSERT_EQ(f.client->batches.size(), 1u);
    EXPECT_EQ(f.client->batches[0].size(), 1u);
    // A batch that leaves because its time is up is not marked as a flush; the one sent on losing
    // focus further down is.
    EXPECT_FALSE(f.client->flushes[0]);

    f.client->order.clear();
    f.Send("a");
    f.Send("b");
    f.Send("c");
    // No time passes here: losing focus ends the batch early, with all three events in one send,
    // followed by the user record.
    f.host.SetFocus(false);
    f.host.RunFrames(1);
    EXPECT_EQ(f.client->order, (std::vector<std::string>{"batch 3", "push"}));
    EXPECT_TRUE(f.client->flushes.back());
    EXPECT_EQ(f.client->KeptEvents(), 0u);
}

// Tests both sides of the limit: 599 seconds away keep the session, and exactly 600 already start
// a new one.
TEST(TelvantixClient, SessionRenewsAfterSixHundredSecondsAway) {
    for (int away : {599, 600}) {
        ClientFixture f;
        const std::string before = TelvantixClient::SessionId();
        const int32_t sessions = TelvantixClient::CommonDataStore()->nb_sessions;
        f.host.SetFocus(false);
        f.host.RunFrames(1);
        // Just the clock moves and no frames run in between, so the time away has to come from
        // clock readings and not from adding up frame times.
        f.clock.AdvanceMs(away * 1000);
        f.host.SetFocus(true);
        f.host.RunFrames(1);
        EXPECT_EQ(TelvantixClient::SessionId() != before, away == 600) << away;
        // A renewed session gets a new id but does not raise nb_sessions, which counts starts of
        // the client and not sessions within a run.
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
        // There is no earlier session on a first run, so the last session date falls back to the
        // current one.
        EXPECT_EQ(common->lastSessionDate, common->installDate);
        EXPECT_EQ(common->currentSessionDate, common->installDate);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It fixes the order of the first two fields in the stored JSON.
        EXPECT_EQ(common->ToJSON()->ToString().rfind(
                      "{\"user_id\":\"" + common->userId + "\",\"nb_sessions\":1,", 0),
                  0u);
        firstRun = common->currentSessionDate;
        EndRun(f.host, saved);
    }
    TestHost::ResetProcessState();
    {
        // 86,400,000 ms after the first run's clock, so the current session's date can be told
        // from the dates that must be carried over.
        Platform::ManualClock later{1717320600000};  // a day on
        TestHost host;
        ResumeRun(host, saved);
        RecordingClient client;
        client.Init(nullptr);
        auto common = TelvantixClient::CommonDataStore();
        EXPECT_EQ(common->nb_sessions, 2);
        // What was the current session's date in the first run becomes the last session's date in
        // this one; the install date stays as it was.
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
    // Sleeps as well as running frames, so that a retry that waits in real time can come due. The
    // loop gives up after 200 rounds of 20 ms, about four seconds, and the check below then fails
    // instead of hanging.
    for (int i = 0; i < 200 && f.client->KeptEvents() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        f.host.RunFrames(1);
    }
    EXPECT_EQ(f.client->KeptEvents(), 0u);
    std::vector<std::string> names;
    for (const auto& b : f.client->batches) names.push_back(b.at(0).name);
    EXPECT_EQ(names.back(), "second");
    // The first batch may appear several times, once for each attempt, but the second was held
    // back until the first got through, so it appears once, right after the last attempt at the
    // first.
    EXPECT_EQ(std::count(names.begin(), names.end(), "second"), 1);
    EXPECT_EQ(names[names.size() - 2], "first");

    // Past the bound the oldest waiting events go, with one warning giving the count.
    f.client->acknowledge = false;
    f.Send("stuck");
    f.host.Advance(5.1);
    // With the bound at 10,000 this makes 10,005 events, and "stuck" is one more, so six are too
    // many. The six oldest go: "stuck" and "flood 0" to "flood 4". That leaves "flood 5" to "flood
    // 10004", exactly 10,000.
    for (size_t i = 0; i < TelvantixClient::MaxKeptEvents + 5; ++i) f.Send("flood " + std::to_string(i));
    f.host.Advance(5.1);
    EXPECT_EQ(f.client->KeptEvents(), TelvantixClient::MaxKeptEvents);
    EXPECT_TRUE(f.log.Contains("6 unsent events were dropped", Engine::EngineLogType::Warning));
    const auto& kept = f.client->DataStore()->Batches();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().events.at(0).name, "flood 5");
    EXPECT_EQ(kept.back().events.back().name, "flood 10004");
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
    {
        NextRun next(saved);
        auto& client = next.client;
        auto& host = next.host;
        // No frame has run yet: Init itself sends what was stored, without waiting for a new batch
        // to fill its five seconds.
        ASSERT_EQ(client.batches.size(), 1u);
        EXPECT_EQ(client.batches[0].at(0).name, "round end");
        host.RunFrames(1);  // the acknowledgement is handled on the main thread
        EXPECT_EQ(client.KeptEvents(), 0u);
    }
    std::filesystem::remove(saved);
}

using Pelnor::Cloud::Sdk::Google::PubSubWrapper;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter;

// The hub as the services manager makes it, over one recording client in its gameplay list.
struct HubWithClient {
    // Both pointers are borrowed: the services manager provides the hub, and the hub provides the
    // client. Neither is deleted here.
    AnalyticsCenter* hub = nullptr;
    RecordingClient* client = nullptr;
    explicit HubWithClient(TestHost& host) {
        auto file = host.TempDir() / "resources" / "Analytics" / "AnalyticsConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"configurations": [
            {"$type": "Pelnor.Services.ExternalServices.Analytics.GoogleTelvantixConfig",
             "name": "RecordingTelvantix", "useForGamePlay": true}]})";
        auto* settings =
            Engine::Resources::CreateInstance<Pelnor::ServicesManager::ServicesManagerSettings>();
        settings->registeredServices = {"Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter"};
        settings->servicesAssemblyNames = {
            "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter, Duel"};
        hub = Pelnor::ServicesManager::ServicesManager::CreateInStage(settings).GetService<AnalyticsCenter>();
        hub->Reset();
        // The factory has to be in place before Init, since that is when the hub makes its
        // providers; the client can be looked up only afterwards.
        hub->SetProviderFactories({[] { return std::make_unique<RecordingClient>(); }});
        hub->Init();
        client = dynamic_cast<RecordingClient*>(hub->GetProvider("RecordingTelvantix"));
    }
    // The service events are shared by the whole process, so they are cleared here for the sake of
    // the tests that follow.
    ~HubWithClient() { Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests(); }
};

std::filesystem::path SavedStore(const char* name) {
    // Lies outside the host's own folder, so it does not depend on the host that wrote it. The
    // process id keeps test programs running side by side apart, and the name does the same for
    // tests within one program.
    return std::filesystem::temp_directory_path() /
           (std::string("telvantix-") + name + "-" + std::to_string(::getpid()) + ".db");
}

std::vector<std::string> NamesOf(const std::vector<TelvantixClient::Batch>& batches) {
    std::vector<std::string> names;
    for (const auto& b : batches)
        for (const auto& e : b) names.push_back(e.name);
    return names;
}

// While the client's transport has no token the hub holds the game's events; at quit the client
// takes them and stores them with its own, and the next start sends each of them once.
TEST(TelvantixClient, EventsTheHubHoldsAtQuitGoOnceAtTheNextStart) {
    const auto saved = SavedStore("hub-quit");
    {
        Platform::ManualClock clock{1717234200000};
        TestHost host;
        HubWithClient f(host);
        ASSERT_NE(f.client, nullptr);
        f.hub->SendGamePlayEvent("start game", 1);
        host.RunFrames(1);
        // Switched off only after a frame has run, so "start game" is already with the client,
        // while the three events sent next stay in the hub. This gives the quit two places to
        // collect from.
        f.client->ready = false;
        f.client->acknowledge = false;
        for (const char* name : {"end game", "game score", "game time"}) f.hub->SendGamePlayEvent(name, 1);
        host.RunFrames(3);
        EXPECT_EQ(f.client->QueuedEvents(), 1u);  // the three wait in the hub
        host.Quit();                              // and nothing runs after it
        EndRun(host, saved);
    }
    {
        NextRun next(saved);
        auto& client = next.client;
        auto& host = next.host;
        // The client's own event comes before those taken from the hub, and the hub's keep their
        // order. They were sent during Init, before any frame.
        EXPECT_EQ(NamesOf(client.batches),
                  (std::vector<std::string>{"start game", "end game", "game score", "game time"}));
        host.RunFrames(2);
        EXPECT_EQ(client.KeptEvents(), 0u);
        EXPECT_EQ(client.batches.size(), 1u);
    }
    std::filesystem::remove(saved);
}

// An event kept over a restart is sent with the very body first built: empty texts (the slug of
// no selected application, an empty parameter) and texts that need escaping included.
TEST(TelvantixClient, AKeptEventIsSentAgainByteForByte) {
    const auto saved = SavedStore("bytes");
    std::string first;
    {
        ClientFixture f;
        f.client->acknowledge = false;
        // The values are chosen for what storing could change: an empty text, quotes, a backslash,
        // control characters, and UTF-8 of two and four bytes. The float 0.1f and the double 0.1
        // are different numbers, so losing the type on the way could alter the text.
        TelvantixClient::AnalyticsParameters p;
        p["note"] = Value::From(std::string());
        p["quote"] = Value::From(std::string("say \"hi\"\\ \n\t\x01 caf\xc3\xa9 \xf0\x9f\x8e\x8c"));
        p["count"] = Value::From(int32_t{3});
        p["ratio"] = Value::From(0.1f);
        p["big"] = Value::From(123456.7f);
        p["exact"] = Value::From(0.1);
        p["vip"] = Value::From(true);
        f.Send("end game", p, 1.5f);
        f.Send("game time", {}, 86399.99f);
        f.client->FlushBatching();
        ASSERT_EQ(f.client->batches.size(), 1u);
        first = PubSubWrapper::EventsBody(f.client->batches[0]);
        // Without these two checks the comparison below would also pass if empty texts were left
        // out of both bodies.
        ASSERT_NE(first.find(R"("app_slug":"")"), std::string::npos) << first;
        ASSERT_NE(first.find(R"("note":"")"), std::string::npos) << first;
        EndRun(f.host, saved);
    }
    {
        NextRun next(saved);
        auto& client = next.client;
        ASSERT_EQ(client.batches.size(), 1u);
        // This run has no manual clock, so the bodies can match only if the date was stored with
        // the event and not filled in again at the second send.
        EXPECT_EQ(PubSubWrapper::EventsBody(client.batches[0]), first);
    }
    std::filesystem::remove(saved);
}

// A text property is a value even when empty: stored, pushed, and still there at the next start.
// Only a property with no value stores nothing.
TEST(TelvantixClient, AnEmptyTextPropertyIsStoredAndKept) {
    const auto saved = SavedStore("empty-property");
    {
        ClientFixture f;
        f.client->SetUserProperty("nickname", std::string());
        f.client->PushUserProperties("init");
        ASSERT_EQ(f.client->pushes.size(), 2u);
        EXPECT_EQ(Text(f.client->pushes[0], "nickname"), "");
        EXPECT_EQ(Text(f.client->pushes[1], "nickname"), "");
        EXPECT_EQ(Text(f.client->pushes[1], "init"), "<absent>");
        EndRun(f.host, saved);
    }
    {
        NextRun next(saved);
        auto& client = next.client;
        // A null pointer would mean the property was lost; the next line then checks that it came
        // back empty and not as some other text.
        ASSERT_NE(client.DataStore()->userProperties.Find("nickname"), nullptr);
        EXPECT_EQ(*client.DataStore()->userProperties.Find("nickname"), "");
    }
    std::filesystem::remove(saved);
}

// The store's own count of committed transactions (the file change counter of its header).
uint32_t Commits(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so a missing or short file counts as 0. The counter is the four bytes from
    // offset 24, highest first: 0, 0, 1, 2 means 258. Each byte is widened to an unsigned type
    // before its shift, because shifting a large one by 24 as an int would overflow.
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return uint32_t{header[24]} << 24 | uint32_t{header[25]} << 16 | uint32_t{header[26]} << 8 | header[27];
}

// Events are in the store by the end of the frame they were sent in, long before their batch
// leaves, in one write however many a frame sends: a process killed then (its store file copied
// as it is, without a quit) loses none of them.
TEST(TelvantixClient, WhatAFrameSendsIsStoredByItsEndInOneWrite) {
    const auto killed = SavedStore("killed");
    {
        ClientFixture f;
        f.client->acknowledge = false;
        f.Send("before");
        // Lets "before" be written in a frame of its own, so that the count taken next is a
        // settled starting point for the 50 events.
        f.host.RunFrames(1);
        const auto db = f.host.TempDir() / "prefs.db";
        const uint32_t before = Commits(db);
        for (int i = 0; i < 50; ++i) f.Send("round " + std::to_string(i));
        EXPECT_EQ(Commits(db), before);  // not one write per event
        f.host.RunFrames(1);
        EXPECT_EQ(Commits(db), before + 1);
        f.host.RunFrames(5);  // frames that send nothing write nothing
        EXPECT_EQ(Commits(db), before + 1);
        EXPECT_TRUE(f.client->batches.empty());  // the batch has not left
        // Copied while the client is still running and the store is open, in contrast to EndRun,
        // so nothing that quitting would save can get into the copy.
        std::filesystem::copy_file(db, killed, std::filesystem::copy_options::overwrite_existing);
    }
    {
        NextRun next(killed);
        auto& client = next.client;
        const auto names = NamesOf(client.batches);
        ASSERT_EQ(names.size(), 51u);
        EXPECT_EQ(names.front(), "before");
        EXPECT_EQ(names.back(), "round 49");
    }
    std::filesystem::remove(killed);
}

// A send takes at most what one publish request may carry: a frame of 2,500 events goes out as
// 1,000, 1,000 and 500, in order, each once; after a restart the stored ones regroup the same way.
TEST(TelvantixClient, ASendTakesAtMostAThousandEventsInOrder) {
    const auto saved = SavedStore("thousand");
    // The expected number runs on across the batches, so a lost, repeated or misplaced event fails
    // the check wherever the batches are split. The sizes are returned for a separate comparison.
    auto sizesAndOrder = [](const std::vector<TelvantixClient::Batch>& batches) {
        std::vector<size_t> sizes;
        int expected = 0;
        for (const auto& b : batches) {
            sizes.push_back(b.size());
            for (const auto& e : b) EXPECT_EQ(Text(e.Attributes(), "seq"), std::to_string(expected++));
        }
        return sizes;
    };
    {
        ClientFixture f;
        f.client->acknowledge = false;
        for (int i = 0; i < 2500; ++i) f.Send("tap", {{"seq", Value::From(i)}});
        f.client->FlushBatching();
        // All 2,500 events are waiting, but the first 1,000 were refused, and the rest stay behind
        // them until they are acknowledged.
        EXPECT_EQ(f.client->batches.size(), 1u);  // one send at a time
        EXPECT_EQ(f.client->batches[0].size(), 1000u);
        EndRun(f.host, saved);
    }
    NextRun next(saved);
    // The new client acknowledges by default, and acknowledgements are handled as frames run, so
    // the three sends need several frames. The limit of 20 keeps a stuck queue from looping
    // forever.
    for (int i = 0; i < 20 && next.client.KeptEvents() > 0; ++i) next.host.RunFrames(1);
    EXPECT_EQ(next.client.KeptEvents(), 0u);
    EXPECT_EQ(sizesAndOrder(next.client.batches), (std::vector<size_t>{1000, 1000, 500}));
    std::filesystem::remove(saved);
}

// A record left by an earlier build, which kept the unacknowledged events inside it: its events
// are sent at the next start, and once acknowledged they are gone from the store for good.
TEST(TelvantixClient, EventsKeptInAnEarlierBuildsRecordAreSentOnce) {
    const auto saved = SavedStore("earlier");
    {
        TestHost host;
        // In this layout pending_events is a list of batches, each a list of events: here one
        // event in the first and two in the second. The total and the property beside them must
        // survive when the events are taken out.
        auto record = Pelnor::Libs::JSON::JSONNode::Parse(
                          R"({"total_play_time":12.5,"ltv_iap":58,"user_properties":{"tier":"gold"},
                              "pending_events":[[{"name":"start game","value":1,
                                                  "attributes":{"skin_name":"NONE","id":"1_a"}}],
                                                [{"name":"end game","value":2,"attributes":{"id":"2_b"}},
                                                 {"name":"game time","value":0.5,"attributes":{"id":"3_c"}}]]})")
                          .AsObject();
        Pelnor::Services::DevTools::Cache::DataCache::CacheJSONObject("RecordingTelvantixDataStore", record);
        EndRun(host, saved);
    }
    // Both runs use the same file, which the first one saves again on ending. The first must send
    // the three events and the second must find none, while the total and the property are there
    // both times.
    for (int run = 0; run < 2; ++run) {
        TestHost::ResetProcessState();
        TestHost host;
        ResumeRun(host, saved);
        RecordingClient client;
        client.Init(nullptr);
        EXPECT_EQ(client.DataStore()->ltv_iap, 58);
        EXPECT_EQ(*client.DataStore()->userProperties.Find("tier"), "gold");
        if (run == 0) {
            host.RunFrames(3);
            EXPECT_EQ(client.KeptEvents(), 0u);
            // Compares the names across all batches, so the order is fixed but not how the old
            // batches are grouped when sent.
            ASSERT_EQ(NamesOf(client.batches),
                      (std::vector<std::string>{"start game", "end game", "game time"}));
            EXPECT_EQ(client.batches[0][0].value, 1);
            EXPECT_EQ(Text(client.batches[0][0].parameters, "skin_name"), "NONE");
            EXPECT_EQ(client.batches.back().back().value, 0.5f);
        } else {
            EXPECT_TRUE(client.batches.empty()) << "sent again";
        }
        EndRun(host, saved);
    }
    std::filesystem::remove(saved);
}

}  // namespace
