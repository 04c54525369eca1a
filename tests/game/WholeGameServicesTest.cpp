// The shipped game with the services of its settings list: the chain of start-up services ends in
// bounded time offline and against a peer that never answers, the game is playable while a
// service still waits on the network, and its events reach the Pub/Sub emulator exactly once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "analytics/attribution/AttributionManager.h"
#include "analytics/hub/AnalyticsCenter.h"
#include "analytics/telvantix/GoogleTelvantix.h"
#include "backend/device/DeviceLocationManager.h"
#include "backend/device/IdfaManager.h"
#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "engine/prefs/Prefs.h"
#include "services/http/HttpClientManager.h"
#include "services/registry/ServicesManager.h"
#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/game/GameTestStage.h"
#include "tests/support/platform/PubSubEmulator.h"

namespace {

namespace fs = std::filesystem;
using Pelnor::Attribution::AttributionManager;
using Pelnor::IDFA::IdfaManager;
using Pelnor::RemoteSettings::PelnorRemoteSettings;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsCenter;
using Pelnor::Services::ExternalServices::Location::DeviceLocationManager;
using Pelnor::ServicesManager::ServicesManager;
using Pelnor::ServicesManager::ServiceStatus;

// A port on 127.0.0.1 that takes connections (the kernel completes them from the backlog) and
// never sends a byte back.
class SilentPort {
public:
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 64) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "could not open a listening socket on 127.0.0.1";
        port = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (fd >= 0) ::close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port); }

private:
    int fd = -1;
    uint16_t port = 0;
};

// The shipped resources copied to `dir`, with every outside address of their settings set to
// `url` (`host` where a setting takes a bare host).
fs::path ResourcesPointingAt(const fs::path& dir, const std::string& url, const std::string& host) {
    fs::path root = dir / "resources";
    fs::copy(DUEL_SOURCE_DIR "/resources", root, fs::copy_options::recursive);
    auto edit = [&](const std::string& asset, auto change) {
        const fs::path file = root / asset;
        if (!fs::exists(file)) return;  // an asset that this build does not ship
        nlohmann::json doc;
        std::ifstream(file) >> doc;
        change(doc);
        std::ofstream(file) << doc.dump(2);
    };
    edit("Location/DeviceLocationSettings.json", [&](nlohmann::json& d) {
        d["IpAddressUrl"] = url + "/ip";
        d["LocationServiceUrl"] = url;
    });
    edit("WorkspaceSettings.json", [&](nlohmann::json& d) { d["AdminApiHost"] = host; });
    edit("SmurfSettings.json", [&](nlohmann::json& d) { d["BaseUrl"] = url; });
    edit("RemoteSettingsAsset.json", [&](nlohmann::json& d) { d["serverRoot"] = url + "/"; });
    // An application selected, so that the remote settings have a file to ask for.
    edit("ApplicationSettings.json", [&](nlohmann::json& d) {
        d["applications"] = {{"keys", {"duel"}}, {"values", {R"({"name":"Duel","slug":"duel"})"}}};
        d["selectedApplication"] = "duel";
    });
    edit("Console/LogConsoleSettings.json", [&](nlohmann::json& d) { d["chatServiceBaseUrl"] = url; });
    edit("OnlineLogger/OnlineLoggerSettings.json", [&](nlohmann::json& d) { d["logApiBaseUrl"] = url; });
    edit("Analytics/PubSubSettings.json", [&](nlohmann::json& d) {
        d["pubSubEndpoint"] = url;
        d["tokenEndpoint"] = url + "/token";
    });
    return root;
}

ServicesManager& Registry() {
    ServicesManager* manager = ServicesManager::Instance();
    if (!manager) throw std::runtime_error("the game stage has no services manager");
    return *manager;
}

// Steps frames on the game clock, letting real time pass for answers from other threads, until
// the chain has ended; false after `realSeconds` without it.
bool WaitForServices(GameTestStage& g, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!Registry().IsInitialized()) {
        if (std::chrono::steady_clock::now() > end) return false;
        g.host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One match of three rounds won by the left player, each by a tap after "go"; the tap that
// dismisses the last result ends on the rematch screen.
void PlayMatch(GameTestStage& g) {
    g.GoToPickScreen();
    g.PickAndStart("Kenji", "Hanzo");
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(g.WaitForState(GameState::PLAYING, 6.0)) << "round " << round;
        g.host.RunFrames(10);
        g.Tap(true);
        ASSERT_TRUE(g.WaitForState(GameState::GAME_OVER, 3.0)) << "round " << round;
        EXPECT_TRUE(g.Shown("Screens/WinnerLeft")) << "round " << round;
        g.host.Advance(0.6);
        g.Tap(false);
    }
    EXPECT_EQ(g.game().LeftPlayerScore(), 3);
    EXPECT_TRUE(g.Shown("Screens/Rematch"));
}

TEST(WholeGameServices, OfflineChainEndsWithEachServicesResult) {
    GameTestStage g;
    // The game never waits for a service: the intro is up as soon as the stage is.
    EXPECT_TRUE(g.Shown("Screens/Intro"));
    ASSERT_TRUE(WaitForServices(g, 5.0)) << "the services chain did not end offline";
    const ServicesManager& registry = Registry();
    EXPECT_EQ(registry.GetServiceStatus<AnalyticsCenter>(), ServiceStatus::SUCCESS);
    EXPECT_EQ(registry.GetServiceStatus<AttributionManager>(), ServiceStatus::SUCCESS);
    // No server: the remote settings fall back on the shipped asset's configuration.
    EXPECT_EQ(registry.GetServiceStatus<PelnorRemoteSettings>(), ServiceStatus::SUCCESS);
    // No address: the location service reports its failure at once, without a request.
    EXPECT_EQ(registry.GetServiceStatus<DeviceLocationManager>(), ServiceStatus::FAILURE);
    EXPECT_EQ(registry.GetServiceStatus<IdfaManager>(), ServiceStatus::SUCCESS);
    EXPECT_EQ(ServicesManager::InitProgress(), 1.0f);
}

TEST(WholeGameServices, SilentPeerHoldsNoGameAndTheChainStillEnds) {
    SilentPort port;
    GameTestStage g([&](TestHost& host) {
        Engine::Resources::SetRoot(ResourcesPointingAt(host.TempDir(), port.Url(), port.HostAndPort()));
    });
    EXPECT_TRUE(g.Shown("Screens/Intro"));
    // The remote settings' request hangs on the silent port; a whole match is played meanwhile.
    EXPECT_FALSE(Registry().IsInitialized());
    ASSERT_NO_FATAL_FAILURE(PlayMatch(g));
    EXPECT_EQ(Registry().GetServiceStatus<PelnorRemoteSettings>(), ServiceStatus::IN_PROGRESS);
    // The requests' own time-outs (15 s for the remote settings, then 10 s for the location
    // service, as shipped) end the wait.
    ASSERT_TRUE(WaitForServices(g, 90.0)) << "the services chain did not end against a silent peer";
    // Without an answer the remote settings take the shipped fallback.
    EXPECT_EQ(Registry().GetServiceStatus<PelnorRemoteSettings>(), ServiceStatus::SUCCESS);
    EXPECT_EQ(Registry().GetServiceStatus<DeviceLocationManager>(), ServiceStatus::FAILURE);
    EXPECT_EQ(Registry().GetServiceStatus<IdfaManager>(), ServiceStatus::SUCCESS);
    // The event client asks the location service again once the chain ends; let that request
    // reach its own 10 s time-out too, so no request is left waiting when the host goes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    while (std::chrono::steady_clock::now() < end) {
        g.host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

using Pelnor::Services::Analytics::TelvantixClient;

// The emulator behind a proxy that can be down (connections dropped), the token endpoint and
// the publisher's key, and the game's resources set to publish through them.
struct EventRoad {
    PubSubEmulator& emulator = PubSubEmulator::Shared();
    std::string eventSub = emulator.CreateSubscription("user_event");
    fs::path dir = fs::temp_directory_path() / ("whole-game-events-" + std::to_string(::getpid()));
    PubSubTest::TestKey key{dir};
    PubSubTest::TokenEndpoint tokens{key};
    LocalServer proxy;
    std::atomic<bool> down{false};
    int64_t httpTimeout = Pelnor::HTTPClient::Manager::HttpClientManager::Instance().Timeout();

    EventRoad() {
        proxy.AnswerUnscripted([this](const RecordedRequest& r) {
            return down ? ScriptedAnswer::Dropped() : emulator.Forward(r);
        });
        // A failed post must give way soon: the queue sends one request at a time.
        Pelnor::HTTPClient::Manager::HttpClientManager::Instance().SetTimeout(2500);
    }
    ~EventRoad() {
        Platform::Secrets::ClearOverrides();
        Pelnor::HTTPClient::Manager::HttpClientManager::Instance().SetTimeout(httpTimeout);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Before boot: the shipped resources with the publisher's settings pointing here.
    void Configure(TestHost& host) {
        const fs::path root = host.TempDir() / "resources";
        fs::copy(DUEL_SOURCE_DIR "/resources", root,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        PubSubTest::Configure(host, key, "http://127.0.0.1:" + std::to_string(proxy.Port()), tokens.Url(),
                              2000);
        Engine::Resources::SetRoot(root);
    }
};

Pelnor::Services::Analytics::GoogleTelvantix* EventClient() {
    ServicesManager* registry = ServicesManager::Instance();
    AnalyticsCenter* hub = registry ? registry->GetService<AnalyticsCenter>() : nullptr;
    auto* provider = hub ? hub->GetProvider("GoogleTelvantix") : nullptr;
    return dynamic_cast<Pelnor::Services::Analytics::GoogleTelvantix*>(provider);
}

// Frames in real time until the event client has its token.
bool Ready(GameTestStage& g) {
    return PubSubTest::RunUntil(g.host, [] { return EventClient() && EventClient()->IsReady(); });
}

// The names of the events the hub handed to its providers while `log` listened, in order (its
// "Sending Event" lines).
std::vector<std::string> SentEventNames(LogCapture& log) {
    std::vector<std::string> names;
    const std::string mark = "Sending Event '";
    for (const auto& [line, kind] : log.Take()) {
        const size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        const size_t from = at + mark.size();
        names.push_back(line.substr(from, line.find(": ", from) - from));
    }
    return names;
}

std::map<std::string, std::vector<PubSubEmulator::Message>> ByName(
    std::vector<PubSubEmulator::Message> messages, const std::string& sessionNumber) {
    std::map<std::string, std::vector<PubSubEmulator::Message>> byName;
    for (auto& m : messages)
        if (m.attributes["session_number"] == sessionNumber) byName[m.attributes["name"]].push_back(m);
    return byName;
}

// Everything the run published (duplicates included), by name.
std::map<std::string, std::vector<PubSubEmulator::Message>> Published(
    EventRoad& road, const std::string& sessionNumber = "1") {
    return ByName(road.emulator.PullAll(road.eventSub, 1000, 6000), sessionNumber);
}

// The game's three events, each exactly once, with their parameters in wire form and the
// mandatory block.
void ExpectTheGamesEventsOnce(std::map<std::string, std::vector<PubSubEmulator::Message>>& byName,
                              const std::string& user) {
    std::string names;
    for (const auto& [name, list] : byName) names += " '" + name + "' x" + std::to_string(list.size());
    for (const char* name : {"start game", "end game", "remotesettings"}) {
        ASSERT_EQ(byName[name].size(), 1u) << name << " among" << names;
        const auto& a = byName[name].front().attributes;
        for (const char* field : {"user_id", "session_id", "session_number", "platform", "date", "app_slug"})
            EXPECT_EQ(a.count(field), 1u) << name << " lacks " << field;
        EXPECT_EQ(a.at("user_id"), user) << name;
    }
    const auto& start = byName["start game"].front().attributes;
    EXPECT_EQ(start.at("mode"), "NORMAL");
    EXPECT_EQ(start.at("level"), "1");
    EXPECT_EQ(start.at("skin_name"), "NONE");
    const auto& end = byName["end game"].front().attributes;
    EXPECT_EQ(end.at("status"), "COMPLETE");
    EXPECT_EQ(end.at("death_item"), "NONE");
    EXPECT_EQ(end.at("score"), "1");
    const auto& remote = byName["remotesettings"].front().attributes;
    EXPECT_EQ(remote.at("remote_load_asset"), "True");
    EXPECT_EQ(remote.at("remote_load_success"), "True");
}

TEST(WholeGameEvents, OneMatchDeliversTheGamesEventsOnce) {
    EventRoad road;
    GameTestStage g([&](TestHost& host) { road.Configure(host); });
    ASSERT_TRUE(WaitForServices(g, 5.0));
    ASSERT_TRUE(Ready(g)) << "the event client got no token";
    ASSERT_NO_FATAL_FAILURE(PlayMatch(g));
    // The quit waits briefly for the last batch's acknowledgement; nothing runs after it.
    g.host.Quit();
    ASSERT_NE(EventClient(), nullptr);
    EXPECT_EQ(EventClient()->KeptEvents() + EventClient()->QueuedEvents(), 0u) << "events still unsent";
    auto published = Published(road);
    ExpectTheGamesEventsOnce(published, *TelvantixClient::GetUserId());
    const auto& start = published["start game"].front().attributes;
    EXPECT_EQ(start.at("attempt"), "1");
    EXPECT_EQ(start.at("retry"), "0");
}

// The first run plays a match while the service drops every publish, and quits while the event
// client has no token (so the hub still holds the quit's events); the second run, with the
// service back, sends all of them. Each event of both runs arrives once, the first run's with
// the attributes it was built with (the same keys as the second run's event of that name).
TEST(WholeGameEvents, EventsSentWhileTheServiceIsDownArriveOnceAfterIt) {
    EventRoad road;
    const fs::path saved = road.dir / "first-run.db";
    std::vector<std::string> firstRun, secondRun;
    std::string user;
    {
        road.down = true;
        LogCapture log;
        GameTestStage g([&](TestHost& host) { road.Configure(host); });
        ASSERT_TRUE(WaitForServices(g, 5.0));
        ASSERT_TRUE(Ready(g)) << "the event client got no token";
        ASSERT_NO_FATAL_FAILURE(PlayMatch(g));
        constexpr int refusals = 1000000;
        road.tokens.refusals = refusals;  // and no new token either
        g.host.SetFocus(false);           // the batch goes out at once, and fails
        // Three token requests refused: the publisher now waits 800 ms before the next, so the
        // quit comes while none is on its way (one would outlive the host).
        ASSERT_TRUE(PubSubTest::RunUntil(g.host, [&] { return road.tokens.refusals <= refusals - 3; }));
        PubSubTest::RunUntil(
            g.host, [] { return false; }, 150);
        ASSERT_FALSE(EventClient()->IsReady());
        EXPECT_GT(EventClient()->KeptEvents(), 0u);
        g.host.SetFocus(true);
        g.host.Quit();  // and nothing runs after it
        firstRun = SentEventNames(log);
        user = *TelvantixClient::GetUserId();
        Engine::Prefs::Close();
        fs::copy_file(g.host.TempDir() / "prefs.db", saved);
    }
    TestHost::ResetProcessState();
    road.down = false;
    road.tokens.refusals = 0;
    {
        LogCapture log;
        GameTestStage g([&](TestHost& host) {
            road.Configure(host);
            Engine::Prefs::Close();
            fs::copy_file(saved, host.TempDir() / "prefs.db", fs::copy_options::overwrite_existing);
            Engine::Prefs::SetPath(host.TempDir() / "prefs.db");
        });
        ASSERT_TRUE(WaitForServices(g, 5.0));
        ASSERT_TRUE(Ready(g)) << "the event client got no token";
        ASSERT_TRUE(PubSubTest::RunUntil(
            g.host, [] { return EventClient()->KeptEvents() == 0; }, 30000))
            << "the first run's events are still unsent";
        g.host.Quit();
        secondRun = SentEventNames(log);
        EXPECT_EQ(*TelvantixClient::GetUserId(), user);
    }
    ASSERT_GT(firstRun.size(), 6u);
    auto messages = road.emulator.PullAll(road.eventSub, firstRun.size() + secondRun.size(), 10000);
    auto first = ByName(messages, "1"), second = ByName(messages, "2");
    for (auto [run, sent] : {std::pair{&first, &firstRun}, std::pair{&second, &secondRun}}) {
        std::map<std::string, size_t> expected;
        for (const auto& name : *sent) ++expected[name];
        std::map<std::string, size_t> arrived;
        for (const auto& [name, list] : *run) arrived[name] = list.size();
        EXPECT_EQ(arrived, expected) << (run == &first ? "first run" : "second run");
    }
    for (auto& [name, list] : first) {
        if (second[name].empty()) continue;
        std::vector<std::string> keys, again;
        for (const auto& [k, v] : list.front().attributes) keys.push_back(k);
        for (const auto& [k, v] : second[name].front().attributes) again.push_back(k);
        EXPECT_EQ(keys, again) << name;
    }
    ExpectTheGamesEventsOnce(first, user);
}

}  // namespace
