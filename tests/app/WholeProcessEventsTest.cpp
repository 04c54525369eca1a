// The shipped executable publishing to the Pub/Sub emulator, with the key in its secrets file and
// a token endpoint of the test's own: a run whose publish endpoint is down (a closed port) and a
// run killed one second after its start lose nothing; the next run, with the endpoint up,
// delivers every event of both runs once, with the attributes each was built with.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/app/ExecutableRun.h"
#include "tests/support/platform/PubSubEmulator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Messages = std::vector<PubSubEmulator::Message>;

// A port on 127.0.0.1 that nothing listens on: connections to it are refused.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        ADD_FAILURE() << "no free port on 127.0.0.1";
    ::close(fd);
    return ntohs(address.sin_port);
}

// One run of the executable in the background, its output in a file.
struct Process {
    pid_t pid = -1;
    fs::path log;
    Clock::time_point started = Clock::now();

    // The exit status once it ended within `seconds`; -1 when it did not exit by itself.
    int Wait(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // SIGKILL: no quit, no handler, nothing flushed.
    bool Kill() {
        if (pid < 0) return false;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::string Output() const { return PubSubTest::ReadFile(log); }
    ~Process() { Kill(); }
};

// The names of the events the run's hub handed to its providers, in order (its "Sending Event"
// lines).
std::vector<std::string> SentEventNames(const std::string& output) {
    std::vector<std::string> names;
    const std::string mark = "Sending Event '";
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        const size_t from = at + mark.size();
        names.push_back(line.substr(from, line.find(": ", from) - from));
    }
    return names;
}

std::map<std::string, size_t> Counted(const std::vector<std::string>& names) {
    std::map<std::string, size_t> counts;
    for (const auto& name : names) ++counts[name];
    return counts;
}

// The executable (a link to the built one) beside its own copy of the shipped resources, the
// user folders of the test, and the road's peers.
struct EventRoad {
    TempDir dir;
    PubSubEmulator& emulator = PubSubEmulator::Shared();
    std::string eventSub = emulator.CreateSubscription("user_event");
    PubSubTest::TestKey key{dir.path};
    PubSubTest::TokenEndpoint tokens{key};
    fs::path program = dir.path / "bin" / "duel";
    int runs = 0;

    EventRoad() {
        fs::create_directories(program.parent_path());
        std::error_code ec;
        fs::create_hard_link(DUEL_BINARY_DIR "/duel", program, ec);
        if (ec) fs::copy_file(DUEL_BINARY_DIR "/duel", program);
        fs::copy(DUEL_SOURCE_DIR "/resources", program.parent_path() / "resources",
                 fs::copy_options::recursive);
        // The key reaches the executable the way secrets do on a device: its secrets file.
        fs::create_directories(dir.path / "config" / "kernix");
        nlohmann::json secrets = {
            {"PubSubSettings", {{"keyFile", key.p12.string()}, {"keyFilePassword", key.password}}}};
        std::ofstream(dir.path / "config" / "kernix" / "secrets.json") << secrets.dump();
        // In a sanitizer build the leak checker reports, at exit, the error state that the
        // crypto library keeps for the worker thread that opened the key (that thread outlives
        // the library's own clean-up). Only these runs open a key; the child runs alone ignore it.
        std::ofstream(dir.path / "lsan.txt") << "leak:libcrypto.so\n";
    }
    // The publisher's settings asset for the next run; `retryMs`: its wait after a failed token
    // request.
    void PublishTo(const std::string& url, int retryMs = 200) {
        nlohmann::json settings = {{"serviceAccountEmail", PubSubTest::Account},
                                   {"pubSubEndpoint", url},
                                   {"tokenEndpoint", tokens.Url()},
                                   {"tokenScope", PubSubTest::Scope},
                                   {"requestTimeoutMs", 2000},
                                   {"retryDelayMs", retryMs},
                                   {"maxRetryDelayMs", std::max(retryMs, 1000)}};
        std::ofstream(program.parent_path() / "resources" / "Analytics" / "PubSubSettings.json")
            << settings.dump(2);
    }
    std::string ClosedEndpoint() const { return "http://127.0.0.1:" + std::to_string(ClosedPort()); }

    std::unique_ptr<Process> Start(const std::string& arguments) {
        auto run = std::make_unique<Process>();
        run->log = dir.path / ("run-" + std::to_string(++runs) + ".txt");
        std::string command = "exec env LSAN_OPTIONS=suppressions=" + (dir.path / "lsan.txt").string() + " " +
                              dir.Duel(program) + " --headless " + arguments + " >" + run->log.string() +
                              " 2>&1";
        std::string shell = "/bin/sh", flag = "-c";
        char* argv[] = {shell.data(), flag.data(), command.data(), nullptr};
        run->started = Clock::now();
        EXPECT_EQ(posix_spawn(&run->pid, "/bin/sh", nullptr, nullptr, argv, environ), 0);
        return run;
    }
    // A run of `frames` frames, then its quit; its output.
    std::string RunToQuit(int frames) {
        auto run = Start("--frames " + std::to_string(frames));
        const int status = run->Wait(90);
        EXPECT_EQ(status, 0) << run->Output();
        return run->Output();
    }

    // What the service received, by run (the event's session number) and name.
    std::map<std::string, std::map<std::string, Messages>> Received(size_t expected) {
        std::map<std::string, std::map<std::string, Messages>> byRun;
        for (auto& m : emulator.PullAll(eventSub, expected, 20000))
            byRun[m.attributes["session_number"]][m.attributes["name"]].push_back(m);
        return byRun;
    }
};

std::map<std::string, size_t> Arrived(const std::map<std::string, Messages>& run) {
    std::map<std::string, size_t> counts;
    for (const auto& [name, list] : run) counts[name] = list.size();
    return counts;
}

std::vector<std::string> KeysOf(const PubSubEmulator::Message& m) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m.attributes) keys.push_back(key);
    return keys;
}

// The first run's events carry what the second run's fresh events of the same name carry: no
// attribute lost on the way through the store.
void ExpectTheSameAttributes(const std::map<std::string, Messages>& first,
                             const std::map<std::string, Messages>& second) {
    size_t compared = 0;
    for (const auto& [name, list] : first) {
        auto again = second.find(name);
        if (again == second.end()) continue;
        EXPECT_EQ(KeysOf(list.front()), KeysOf(again->second.front())) << name;
        ++compared;
    }
    EXPECT_GE(compared, 2u);
}

TEST(WholeProcessEvents, ARunWithThePublisherDownHasEveryEventArriveOnceAfterTheNextRun) {
    EventRoad road;
    // The first run gets one token and no other: once its publish fails the client stays without
    // one, so the hub holds the events of its quit. Its next token request comes only 10 s after
    // the refused one, so none is on its way at the quit (it would outlive the process).
    std::atomic<bool> watching{true};
    std::thread refuseLater([&] {
        while (watching && road.tokens.issued < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        road.tokens.refusals = 1000000;
    });
    road.PublishTo(road.ClosedEndpoint(), 10000);
    // Longer than a batch interval: a batch leaves, and fails, before the quit.
    const std::string first = road.RunToQuit(7 * 60);
    watching = false;
    refuseLater.join();
    EXPECT_NE(first.find("PushMessage failed"), std::string::npos) << first;
    const auto firstSent = SentEventNames(first);
    ASSERT_TRUE(Counted(firstSent).count("end game")) << first;

    road.tokens.refusals = 0;
    road.PublishTo(road.emulator.Url());
    const std::string second = road.RunToQuit(5 * 60);
    const auto secondSent = SentEventNames(second);

    auto received = road.Received(firstSent.size() + secondSent.size());
    EXPECT_EQ(Arrived(received["1"]), Counted(firstSent)) << "first run\n" << second;
    EXPECT_EQ(Arrived(received["2"]), Counted(secondSent)) << "second run";
    ExpectTheSameAttributes(received["1"], received["2"]);
}

TEST(WholeProcessEvents, AKillOneSecondAfterStartLosesNothingSentBeforeTheLastFrame) {
    EventRoad road;
    road.PublishTo(road.ClosedEndpoint());
    auto run = road.Start("");
    // A second after the start, and at least half a second after the client had its token (the
    // hub hands the client its events once it is ready): the start's events were sent frames ago.
    const auto deadline = run->started + std::chrono::seconds(30);
    while (road.tokens.issued < 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(road.tokens.issued, 1) << run->Output();
    std::this_thread::sleep_until(
        std::max(run->started + std::chrono::seconds(1), Clock::now() + std::chrono::milliseconds(500)));
    ASSERT_TRUE(run->Kill());
    const auto killedSent = SentEventNames(run->Output());
    ASSERT_GE(killedSent.size(), 2u) << run->Output();

    road.PublishTo(road.emulator.Url());
    const auto secondSent = SentEventNames(road.RunToQuit(5 * 60));

    auto received = road.Received(killedSent.size() + secondSent.size());
    EXPECT_EQ(Arrived(received["1"]), Counted(killedSent)) << "killed run\n" << run->Output();
    EXPECT_EQ(Arrived(received["2"]), Counted(secondSent)) << "second run";
    ExpectTheSameAttributes(received["1"], received["2"]);
}

}  // namespace
