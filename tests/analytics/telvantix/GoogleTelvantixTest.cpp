// The event client publishing through the cloud publisher to the real Pub/Sub emulator, with a
// proxy in front of it that can drop, stall or refuse requests, and a process killed mid-batch.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>

extern char** environ;

#include "analytics/telvantix/GoogleTelvantix.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "services/http/HttpClientManager.h"
#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/platform/PubSubEmulator.h"

namespace {

using namespace PubSubTest;
using Pelnor::HTTPClient::Manager::HttpClientManager;
using Pelnor::Services::Analytics::GoogleTelvantix;
using Pelnor::Services::Analytics::TelvantixClient;
using Pelnor::Services::ExternalServices::Analytics::GoogleTelvantixConfig;
using Platform::Value;

enum class Fault { None, Drop, Stall, Error500, Refuse401, CutAcknowledgement };

// Stands between the client and the emulator; tokens older than `minToken` get 401.
struct FaultProxy {
    LocalServer server;
    std::atomic<Fault> fault{Fault::None};
    std::atomic<int> minToken{0};
    std::atomic<int> eventPosts{0};  // posts to the event topic, whatever their fate
    std::atomic<int> cutAfter{-1};   // CutAcknowledgement from this event post on (1-based)
    std::atomic<bool> cut{false};    // a post was passed on and its answer withheld

    explicit FaultProxy(PubSubEmulator& emulator) {
        server.AnswerUnscripted([this, &emulator](const RecordedRequest& r) {
            const bool events = r.path.find("user_event") != std::string::npos;
            const int n = events ? ++eventPosts : 0;
            const std::string bearer = r.Header("Authorization").value_or("");
            const int token = bearer.rfind("Bearer tok-", 0) == 0 ? std::stoi(bearer.substr(11)) : -1;
            if (token < 0 || token < minToken)
                return ScriptedAnswer::Status(401, R"({"error":"unauthenticated"})");
            Fault now = fault;
            if (events && cutAfter > 0 && n >= cutAfter) now = Fault::CutAcknowledgement;
            switch (now) {
                case Fault::Drop:
                    return ScriptedAnswer::Dropped();
                case Fault::Stall:
                    return ScriptedAnswer::Ok("{}").WithDelay(6000);
                case Fault::Error500:
                    return ScriptedAnswer::Status(500, R"({"error":"internal"})");
                case Fault::CutAcknowledgement: {
                    emulator.Forward(r);
                    cut = true;
                    return ScriptedAnswer::Ok("{}").WithDelay(60000);
                }
                default:
                    return emulator.Forward(r);
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
};

PubSubEmulator& Emulator() {
    try {
        return PubSubEmulator::Shared();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        throw;
    }
}

struct SecretsReset {
    ~SecretsReset() { Platform::Secrets::ClearOverrides(); }
};

// The key, the token endpoint, the proxy and the emulator's subscriptions, and a test host
// configured for them (made later when a child process is to make its own first).
struct EmulatorRun {
    SecretsReset secrets;
    PubSubEmulator& emulator = Emulator();
    std::string eventSub = emulator.CreateSubscription("user_event");
    std::string propertySub = emulator.CreateSubscription("user_property");
    std::filesystem::path dir = MakeDir();
    TestKey key{dir};
    TokenEndpoint tokens{key};
    FaultProxy proxy{emulator};
    int64_t httpTimeout = HttpClientManager::Instance().Timeout();
    std::unique_ptr<TestHost> host;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<GoogleTelvantix> client;

    explicit EmulatorRun(bool withHost = true) {
        // A stalled post must give way soon: the queue sends one request at a time.
        HttpClientManager::Instance().SetTimeout(2500);
        if (withHost) MakeHost();
    }
    ~EmulatorRun() {
        // Posts still on their way (a property push) finish and are handled before the host goes.
        if (host)
            RunUntil(
                *host, [] { return false; }, 500);
        client.reset();
        log.reset();
        host.reset();
        HttpClientManager::Instance().SetTimeout(httpTimeout);
        std::filesystem::remove_all(dir);
    }
    static std::filesystem::path MakeDir() {
        auto d =
            std::filesystem::temp_directory_path() / ("telvantix-emulator-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }
    void MakeHost() {
        client.reset();
        log.reset();
        host.reset();
        host = std::make_unique<TestHost>();
        log = std::make_unique<LogCapture>();
        Configure(*host, key, proxy.Url(), tokens.Url(), 2000);
    }
    // Over the store at `store` when given (a run that follows another).
    void Start(const std::filesystem::path& store = {}) {
        if (!store.empty()) {
            Engine::Prefs::Close();
            Engine::Prefs::SetPath(store);
        }
        client = std::make_unique<GoogleTelvantix>();
        client->Init(Engine::Resources::CreateInstance<GoogleTelvantixConfig>());
        ASSERT_TRUE(RunUntil(*host, [&] { return client->IsReady(); })) << "no token";
    }
    // A batch of `count` events tagged with the batch and their place in it, sent at once.
    void SendBatch(int batch, int count) {
        for (int i = 0; i < count; ++i) {
            TelvantixClient::AnalyticsParameters p;
            p["batch"] = Value::From(batch);
            p["seq"] = Value::From(i);
            client->SendEvent("round end", 1, p);
        }
        client->FlushBatching();
    }
    bool Delivered(int timeoutMs = 30000) {
        return RunUntil(
            *host, [&] { return client->KeptEvents() == 0 && client->QueuedEvents() == 0; }, timeoutMs);
    }
};

TEST(GoogleTelvantix, PublishesEveryEventAndTheUserRecordToTheEmulator) {
    EmulatorRun run;
    run.Start();
    TelvantixClient::AnalyticsParameters p;
    p["skin name"] = Value::From(std::string("Ronin"));
    p["count"] = Value::From(int32_t{3});
    p["vip"] = Value::From(true);
    run.client->SendEvent("start game", 0.5f, p);
    TelvantixClient::AnalyticsParameters none;
    run.client->SendEvent("end game", 2, none);
    run.client->SendEvent("ab newui b", 1, none);
    run.host->SetFocus(false);
    run.host->RunFrames(1);
    ASSERT_TRUE(run.Delivered());
    auto events = run.emulator.PullAll(run.eventSub, 3, 15000);
    ASSERT_EQ(events.size(), 3u);
    std::map<std::string, PubSubEmulator::Message> byName;
    for (auto& m : events) byName[m.attributes["name"]] = m;
    auto& start = byName.at("start game").attributes;
    EXPECT_EQ(start.at("value"), "0.5");
    EXPECT_EQ(start.at("skin_name"), "Ronin");
    EXPECT_EQ(start.at("count"), "3");
    EXPECT_EQ(start.at("vip"), "True");
    EXPECT_EQ(start.at("platform"), "android");
    EXPECT_EQ(start.at("user_id"), *TelvantixClient::GetUserId());
    EXPECT_EQ(start.at("session_id"), TelvantixClient::SessionId());
    EXPECT_EQ(start.at("session_number"), "1");
    EXPECT_EQ(start.count("ab_test_name"), 0u);
    EXPECT_EQ(byName.at("end game").attributes.at("value"), "2");
    EXPECT_EQ(byName.at("ab newui b").attributes.at("ab_test_name"), "newui");
    EXPECT_EQ(byName.at("ab newui b").attributes.at("ab_group_name"), "b");
    for (auto& m : events) EXPECT_EQ(m.attributes.at("date").size(), 20u) << m.attributes.at("date");

    auto properties = run.emulator.PullAll(run.propertySub, 1, 15000);
    ASSERT_GE(properties.size(), 1u);
    EXPECT_EQ(properties.back().attributes.at("user_id"), *TelvantixClient::GetUserId());
    EXPECT_EQ(properties.back().attributes.at("nb_sessions"), "1");
    EXPECT_EQ(properties.back().attributes.count("client_ts"), 1u);
    EXPECT_EQ(run.tokens.issued, 1);
}

TEST(GoogleTelvantix, EveryEventSentDuringAFaultArrivesExactlyOnceAfterIt) {
    EmulatorRun run;
    run.Start();
    int batch = 0;
    int total = 0;
    for (Fault fault : {Fault::Drop, Fault::Stall, Fault::Error500, Fault::Refuse401}) {
        const int before = run.proxy.eventPosts;
        if (fault == Fault::Refuse401)
            run.proxy.minToken = run.tokens.issued + 1;  // the token in use is revoked
        else
            run.proxy.fault = fault;
        run.SendBatch(++batch, 3);
        ASSERT_TRUE(RunUntil(*run.host, [&] { return run.proxy.eventPosts > before; })) << int(fault);
        run.SendBatch(++batch, 2);  // newer events wait behind the failed batch
        total += 5;
        RunUntil(
            *run.host, [] { return false; }, 300);
        run.proxy.fault = Fault::None;
        ASSERT_TRUE(run.Delivered()) << "fault " << int(fault) << ": " << run.client->KeptEvents() << " kept";
    }
    EXPECT_GE(run.tokens.issued, 2);  // the 401 renewed the token
    auto messages = run.emulator.PullAll(run.eventSub, total, 20000);
    std::map<int, std::vector<int>> seqByBatch;
    for (auto& m : messages)
        seqByBatch[std::stoi(m.attributes.at("batch"))].push_back(std::stoi(m.attributes.at("seq")));
    EXPECT_EQ(messages.size(), static_cast<size_t>(total));
    for (int b = 1; b <= batch; ++b)
        EXPECT_EQ(seqByBatch[b], b % 2 ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{0, 1}))
            << "batch " << b;
}

TEST(GoogleTelvantix, WithoutAKeyNothingIsQueuedAndOneWarningIsLogged) {
    SecretsReset secrets;
    TestHost host;
    LogCapture log;
    GoogleTelvantix client;
    client.Init(Engine::Resources::CreateInstance<GoogleTelvantixConfig>());
    EXPECT_TRUE(client.IsReady());  // the hub must not hold events that can never leave
    for (int i = 0; i < 100; ++i) {
        TelvantixClient::AnalyticsParameters p;
        client.SendEvent("tap", 1, p);
    }
    host.Advance(6);
    client.FlushBatching();
    EXPECT_EQ(client.QueuedEvents(), 0u);
    EXPECT_EQ(client.KeptEvents(), 0u);
    size_t warnings = 0;
    for (const auto& [line, kind] : log.Take()) warnings += kind == Engine::EngineLogType::Warning;
    EXPECT_EQ(warnings, 1u);
}

// The first run of the kill test, in a process of its own (this program again, started with
// TELVANTIX_KILL_CHILD naming the parent's folder): three batches acknowledged, the fourth on its
// way, the fifth stored behind it; then it waits to be killed.
[[noreturn]] void RunKilledChild(const std::filesystem::path& dir) {
    TestHost host;
    // The parent removes the killed child's folder.
    std::ofstream(dir / "child-folder") << host.TempDir().string();
    TestKey key(dir, /*make*/ false);
    Configure(host, key, ReadFile(dir / "proxy"), ReadFile(dir / "token"), 2000);
    HttpClientManager::Instance().SetTimeout(2500);
    Engine::Prefs::Close();
    Engine::Prefs::SetPath(dir / "killed-run.db");
    GoogleTelvantix client;
    client.Init(Engine::Resources::CreateInstance<GoogleTelvantixConfig>());
    if (!RunUntil(
            host, [&] { return client.IsReady(); }, 40000))
        _exit(2);
    for (int b = 1; b <= 5; ++b) {
        for (int i = 0; i < 3; ++i) {
            TelvantixClient::AnalyticsParameters p;
            p["batch"] = Value::From(b);
            p["seq"] = Value::From(i);
            client.SendEvent("round end", 1, p);
        }
        client.FlushBatching();
        if (b <= 3 && !RunUntil(
                          host, [&] { return client.KeptEvents() == 0; }, 40000))
            _exit(3);
    }
    std::ofstream(dir / "stored") << "5";
    RunUntil(
        host, [] { return false; }, 60000);
    _exit(4);
}

// The first run is a child process killed while its fourth batch is in flight: the emulator
// got that batch but its acknowledgement never reached the child. The restarted client sends
// what was stored: batch 4 (so it arrives twice, the one duplicate allowed) and batch 5.
TEST(GoogleTelvantix, AProcessKilledMidBatchSendsWhatItStoredAtTheNextStart) {
    if (const char* childDir = std::getenv("TELVANTIX_KILL_CHILD")) RunKilledChild(childDir);
    EmulatorRun run(/*withHost*/ false);
    const auto store = run.dir / "killed-run.db";
    const auto stored = run.dir / "stored";
    std::ofstream(run.dir / "proxy") << run.proxy.Url();
    std::ofstream(run.dir / "token") << run.tokens.Url();
    run.proxy.cutAfter = 4;

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back("TELVANTIX_KILL_CHILD=" + run.dir.string());
    std::vector<char*> envp;
    envp.reserve(environment.size());

    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter =
        "--gtest_filter=GoogleTelvantix.AProcessKilledMidBatchSendsWhatItStoredAtTheNextStart";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!(run.proxy.cut && std::filesystem::exists(stored)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool ready = run.proxy.cut && std::filesystem::exists(stored);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (const std::string folder = ReadFile(run.dir / "child-folder"); !folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ASSERT_TRUE(ready) << "the child did not reach its fourth batch (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status));

    run.proxy.cutAfter = -1;
    run.MakeHost();
    run.Start(store);
    EXPECT_EQ(run.client->KeptEvents(), 6u);
    ASSERT_TRUE(run.Delivered());
    auto messages = run.emulator.PullAll(run.eventSub, 18, 20000);
    std::map<int, int> perBatch;
    for (auto& m : messages) ++perBatch[std::stoi(m.attributes.at("batch"))];
    EXPECT_EQ(perBatch, (std::map<int, int>{{1, 3}, {2, 3}, {3, 3}, {4, 6}, {5, 3}}));
}

}  // namespace
