// What the event client promises over the real emulator when the road is busy or slow: a burst
// larger than one publish request, a publish stalled past its time-out, and property pushes made
// while the publisher cannot send. A relay of the test's own stands in front of the emulator.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>

#include "analytics/telvantix/GoogleTelvantix.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/Format.h"
#include "services/http/HttpClientManager.h"
#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/platform/PubSubEmulator.h"
#include "tests/support/platform/TempFolder.h"

namespace {

using namespace PubSubTest;
using Pelnor::HTTPClient::Manager::HttpClientManager;
using Pelnor::Services::Analytics::GoogleTelvantix;
using Pelnor::Services::Analytics::TelvantixClient;
using Pelnor::Services::ExternalServices::Analytics::GoogleTelvantixConfig;
using Platform::Value;

// Passes each request on to the emulator over a connection of its own. It can drop every request,
// or hold the next event posts for `holdMs` and pass one on only if its client is still there
// (a client that gave up has closed the connection). An event post holding the text "poison" is
// refused as the service refuses a malformed message.
struct Relay {
    PubSubEmulator& emulator;
    std::atomic<bool> dropping{false};
    std::atomic<int> stalls{0};
    std::atomic<int> holdMs{0};
    std::atomic<int> abandoned{0};      // held posts whose client left before they went on
    std::atomic<int> propertyPosts{0};  // posts to the property topic, whatever their fate
    RawServer server{[this](RawServer::Peer& peer) { Serve(peer); }};

    explicit Relay(PubSubEmulator& e) : emulator(e) {}
    std::string Url() const { return server.Url(""); }

    void Serve(RawServer::Peer& peer) {
        std::string head = peer.ReadRequest();
        const size_t end = head.find("\r\n\r\n");
        if (end == std::string::npos) return;
        RecordedRequest r;
        r.body = head.substr(end + 4);
        head.resize(end);
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        const size_t a = line.find(' '), b = line.find(' ', a + 1);
        const std::string target = line.substr(a + 1, b - a - 1);
        const size_t query = target.find('?');
        r.method = line.substr(0, a);
        r.path = target.substr(0, query);
        if (query != std::string::npos) r.query = target.substr(query + 1);
        size_t length = 0;
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            const size_t next = head.find("\r\n", at + 2);
            const std::string header =
                head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            const size_t colon = header.find(':');
            if (colon != std::string::npos) {
                std::string name = header.substr(0, colon), value = header.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                if (Platform::Format::EqualsIgnoreCaseAscii(name, "Content-Length"))
                    length = std::stoul(value);
                r.headers.emplace_back(std::move(name), std::move(value));
            }
            at = next;
        }
        if (r.body.size() < length) r.body += peer.Read(length - r.body.size());
        if (r.path.find("user_property") != std::string::npos) ++propertyPosts;
        if (dropping) return;
        if (r.path.find("user_event") != std::string::npos && r.body.find("poison") != std::string::npos) {
            const std::string refusal =
                R"({"error":{"code":400,"message":"Invalid attribute","status":"INVALID_ARGUMENT"}})";
            peer.Send("HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(refusal.size()) + "\r\nConnection: close\r\n\r\n" + refusal);
            return;
        }
        if (r.path.find("user_event") != std::string::npos && stalls > 0) {
            --stalls;
            if (!peer.Hold(holdMs)) {
                ++abandoned;
                return;
            }
        }
        ScriptedAnswer answer = emulator.Forward(r);
        if (answer.drop) return;
        peer.Send("HTTP/1.1 " + std::to_string(answer.status) +
                  " Relayed\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
    }
};

struct SecretsReset {
    ~SecretsReset() { Platform::Secrets::ClearOverrides(); }
};

// A client publishing through the relay, over the store `store`; `runs` hosts one after the other.
struct DeliveryRun {
    SecretsReset secrets;
    PubSubEmulator& emulator = PubSubEmulator::Shared();
    std::string eventSub = emulator.CreateSubscription("user_event");
    std::string propertySub = emulator.CreateSubscription("user_property");
    TempFolder folder;
    TestKey key{folder.Path()};
    TokenEndpoint tokens{key};
    Relay relay{emulator};
    int64_t httpTimeout = HttpClientManager::Instance().Timeout();
    std::unique_ptr<TestHost> host;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<GoogleTelvantix> client;

    ~DeliveryRun() {
        End();
        HttpClientManager::Instance().SetTimeout(httpTimeout);
    }
    void Start() {
        End();
        host = std::make_unique<TestHost>();
        log = std::make_unique<LogCapture>();
        Configure(*host, key, relay.Url(), tokens.Url(), 2000);
        Engine::Prefs::Close();
        Engine::Prefs::SetPath(folder.Path() / "store.db");
        client = std::make_unique<GoogleTelvantix>();
        client->Init(Engine::Resources::CreateInstance<GoogleTelvantixConfig>());
    }
    void End() {
        client.reset();
        log.reset();
        host.reset();
    }
    bool Ready() {
        return RunUntil(*host, [&] { return client->IsReady(); });
    }
    bool Delivered(int timeoutMs = 30000) {
        return RunUntil(
            *host, [&] { return client->KeptEvents() == 0 && client->QueuedEvents() == 0; }, timeoutMs);
    }
    void Send(int batch, int count, int poisoned = -1) {
        for (int i = 0; i < count; ++i) {
            TelvantixClient::AnalyticsParameters p;
            p["batch"] = Value::From(batch);
            p["seq"] = Value::From(i);
            if (i == poisoned) p["note"] = Value::From(std::string("poison"));
            client->SendEvent("round end", 1, p);
        }
    }
    // How many times each event of `batch` arrived, by its place in the batch.
    std::map<int, int> Arrivals(int batch, size_t expected) {
        std::map<int, int> seen;
        for (auto& m : emulator.PullAll(eventSub, expected, 30000))
            if (std::stoi(m.attributes.at("batch")) == batch) ++seen[std::stoi(m.attributes.at("seq"))];
        return seen;
    }
};

TEST(GoogleTelvantixDelivery, TwoThousandEventsSentInOneBatchIntervalAllArriveOnce) {
    DeliveryRun run;
    run.Start();
    ASSERT_TRUE(run.Ready());
    run.Send(1, 2000);  // well within one 5 s batch: more than one request may carry
    ASSERT_TRUE(run.Delivered(60000)) << run.client->KeptEvents() << " kept";
    auto seen = run.Arrivals(1, 2000);
    EXPECT_EQ(seen.size(), 2000u);
    for (const auto& [seq, times] : seen) EXPECT_EQ(times, 1) << "event " << seq;
}

TEST(GoogleTelvantixDelivery, APublishStalledPastItsTimeOutIsNotPublishedTwice) {
    DeliveryRun run;
    run.Start();
    // As shipped: the queued client's own bound is far longer than the post's time-out (2 s here).
    HttpClientManager::Instance().SetTimeout(100000);
    ASSERT_TRUE(run.Ready());
    run.relay.holdMs = 5000;
    run.relay.stalls = 1;
    run.Send(1, 3);
    run.client->FlushBatching();
    ASSERT_TRUE(run.Delivered());
    EXPECT_TRUE(RunUntil(
        *run.host, [&] { return run.relay.abandoned == 1; }, 6000))
        << "the stalled post was aborted before the relay passed it on";
    auto seen = run.Arrivals(1, 3);
    EXPECT_EQ(seen, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(run.log->Contains("PushMessage failed : ", Engine::EngineLogType::Error));
}

TEST(GoogleTelvantixDelivery, AnEventTheServiceRefusesIsKeptAsideAndTheOthersGoOn) {
    DeliveryRun run;
    run.Start();
    ASSERT_TRUE(run.Ready());
    run.Send(1, 5, /*poisoned*/ 2);
    run.client->FlushBatching();
    ASSERT_TRUE(run.Delivered()) << "a refused event does not stop the road";
    EXPECT_EQ(run.Arrivals(1, 4), (std::map<int, int>{{0, 1}, {1, 1}, {3, 1}, {4, 1}}));
    auto refused = GoogleTelvantix::RefusedEvents();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].first.find(R"("seq":"2")"), std::string::npos) << refused[0].first;
    EXPECT_NE(refused[0].second.find("400"), std::string::npos) << refused[0].second;
    EXPECT_TRUE(run.log->Contains("PushMessage failed : the service refused the event 'round end'",
                                  Engine::EngineLogType::Error));
    run.Send(2, 3);
    run.client->FlushBatching();
    ASSERT_TRUE(run.Delivered());
    EXPECT_EQ(run.Arrivals(2, 3), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(GoogleTelvantix::RefusedEvents().size(), 1u);
}

// A push made while posts fail is kept and sent once they go through; one still unsent at quit is
// stored and sent by the next start.
TEST(GoogleTelvantixDelivery, PropertyPushesWaitForThePublisherAndOutliveAQuit) {
    DeliveryRun run;
    auto hasSkin = [&](const std::string& skin) {
        for (auto& m : run.emulator.PullAll(run.propertySub, 1, 15000))
            if (m.attributes.count("skin") && m.attributes.at("skin") == skin) return true;
        return false;
    };
    run.Start();
    ASSERT_TRUE(run.Ready());
    run.relay.dropping = true;
    run.client->SetUserProperty("skin", std::string("Ronin"));
    ASSERT_TRUE(RunUntil(*run.host, [&] { return run.relay.propertyPosts >= 2; }))
        << "the push is tried again after its post failed";
    run.relay.dropping = false;
    ASSERT_TRUE(RunUntil(*run.host, [&] { return run.client->PendingPropertyPushes() == 0; }));
    EXPECT_TRUE(hasSkin("Ronin"));

    run.relay.dropping = true;
    run.client->SetUserProperty("skin", std::string("Kenji"));
    ASSERT_TRUE(RunUntil(*run.host, [&] { return run.relay.propertyPosts >= 4; }));
    // The dropped post fails at once; the push then waits 500 ms before its next try. Quitting in
    // that wait leaves no request on its way, whose task a host that goes would not free.
    const auto dropped = std::chrono::steady_clock::now();
    RunUntil(*run.host,
             [&] { return std::chrono::steady_clock::now() - dropped > std::chrono::milliseconds(250); });
    EXPECT_EQ(run.client->PendingPropertyPushes(), 1u);
    run.host->Quit();  // the process ends here: no frame runs after it
    run.End();
    run.relay.dropping = false;
    run.Start();
    ASSERT_TRUE(RunUntil(*run.host, [&] { return run.client->PendingPropertyPushes() == 0; }));
    EXPECT_TRUE(hasSkin("Kenji"));
    run.host->Quit();
    run.End();
    run.Start();
    ASSERT_TRUE(run.Ready()) << "the token exchange ends before the host goes";
    EXPECT_EQ(run.client->PendingPropertyPushes(), 0u) << "a delivered push is not sent again";
}

}  // namespace
