// A child process runs remote settings updates in a loop against a local settings server whose
// file changes every few requests (renewals, forced downloads, lost copies and full resets mixed
// in), and is killed with SIGKILL after a random delay (seeded, so the runs are repeatable in
// kind). Every round reuses the store the killed child left. After each kill the parent reads the
// store: a stored copy is whole and comes with its own file's tag and version, never another
// file's. Then a second child launches once as the game does and must serve complete settings:
// the stored ones or a newer file of the server, and never nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/MainThread.h"
#include "tests/backend/remotesettings/RemoteSettingsFixture.h"

using namespace RemoteSettingsTest;
using Engine::Prefs;
using Pelnor::Libs::JSON::JSONNode;
namespace fs = std::filesystem;

namespace {

std::string Tag(int generation) {
    return "\"g" + std::to_string(generation) + "\"";
}
std::string Configs(int generation) {
    return JSONNode::ToText(JSONNode::Parse(File(generation))["configs"]);
}

// Serves generation g under Tag(g), answering 304 to its own tag; every third request moves the
// server on to the next generation once answered.
class ChangingServer {
public:
    ChangingServer() {
        server.Answer(kPath, [this](const RecordedRequest& request) {
            std::lock_guard l(lock);
            const int g = generation;
            if (++answered % 3 == 0) ++generation;
            if (request.Header("If-None-Match") == Tag(g))
                return ScriptedAnswer::Status(304).WithHeader("ETag", Tag(g));
            return ScriptedAnswer::Ok(File(g)).WithContentType("application/json").WithHeader("ETag", Tag(g));
        });
    }
    int Generation() const {
        std::lock_guard l(lock);
        return generation;
    }
    std::string Root() const { return server.Url("/"); }
    size_t RequestCount() const { return server.RequestCount(); }

private:
    mutable std::mutex lock;
    int generation = 1;
    int answered = 0;
    LocalServer server;
};

// The state the child left, read the way the service reads it.
struct Stored {
    bool exists = false;
    std::string copy, tag, version;
};

Stored ReadStore(const fs::path& file) {
    Prefs::Open(file);
    TestHost::ResetProcessState();
    Stored s{Fixture::DataExist(), Fixture::StoredCopy(), Fixture::StoredTag(),
             DataCache::GetString(PelnorRemoteSettings::REMOTE_SETTINGS_V, "")};
    Prefs::Close();
    return s;
}

// Runs `body` in a child on a fresh view of the store; the child reports through `fd`.
template <class Body>
pid_t Fork(Engine::Host& host, const fs::path& file, Body body) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    try {
        Engine::LogCallbacks::SetConsoleOutput(false);
        // The parent's host, copied by the fork, runs the child's frames.
        Platform::MainThread::SetCurrentAsMain();
        Prefs::Open(file);
        TestHost::ResetProcessState();
        body(host);
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

// Never returns: updates until the parent kills it.
[[noreturn]] void RunUpdates(Engine::Host& host, int readyFd, uint32_t seed) {
    PelnorRemoteSettings service;
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    std::mt19937 random(seed);
    for (;;) {
        const uint32_t pick = random() % 20;
        Platform::Task<> run;
        if (pick < 3) {
            run = service.ForceNewDl();
        } else {
            if (pick < 5) service.SaveDataCache("");  // a copy lost: the next 304 must not stand
            if (pick == 5) service.ResetAll();
            service.UpdateDelayToFalse();
            run = service.UpdateCache();
        }
        if (!RunFramesUntil(
                host, [&] { return run.IsCompleted(); }, 30000))
            _exit(5);
    }
}

// Forks the updater, kills it `delay` after it is ready and reaps it.
void RunKilledChild(Engine::Host& host, const fs::path& file, std::chrono::microseconds delay,
                    uint32_t seed) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0) << std::strerror(errno);
    const pid_t pid = Fork(host, file, [&](Engine::Host& h) {
        close(fds[0]);
        RunUpdates(h, fds[1], seed);
    });
    close(fds[1]);
    char byte = 0;
    pollfd p{fds[0], POLLIN, 0};
    const bool started = poll(&p, 1, 60000) == 1 && read(fds[0], &byte, 1) == 1;
    if (started) std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(started) << "the updater never started";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the updater ended on its own: " << status;
}

struct Launch {
    int32_t finished = 0;
    int32_t success = 0;
    int32_t generation = -1;  // the "n" of the configuration served
    int32_t complete = 0;     // the configuration is exactly that generation's
};

// One launch in a child, as the game starts the service: Init, then frames until it reports.
Launch RunLaunch(Engine::Host& host, const fs::path& file) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0) << std::strerror(errno);
    const pid_t pid = Fork(host, file, [&](Engine::Host& h) {
        close(fds[0]);
        PelnorRemoteSettings service;
        Launch launch;
        std::optional<ServiceStatus> status;
        service.OnInitialized.Subscribe(
            [&](Pelnor::ServicesManager::IServiceAsync*, ServiceStatus s) { status = s; });
        service.Init();
        launch.finished = RunFramesUntil(
            h, [&] { return status.has_value(); }, 30000);
        launch.success = status == ServiceStatus::SUCCESS;
        const std::string served = JSONNode::ToText(service.GetData());
        launch.generation = JSONNode::ToInt(service.GetValues({"game", "n"}));
        launch.complete = served == Configs(launch.generation);
        if (write(fds[1], &launch, sizeof launch) != sizeof launch) _exit(4);
    });
    close(fds[1]);
    Launch launch;
    pollfd p{fds[0], POLLIN, 0};
    const bool reported = poll(&p, 1, 60000) == 1 && read(fds[0], &launch, sizeof launch) == sizeof launch;
    int status = 0;
    if (!reported) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(reported) << "the launch never reported";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the launch failed: " << status;
    return launch;
}

}  // namespace

TEST(PelnorRemoteSettingsCrash, AKilledUpdaterLeavesOldOrNewSettingsNeverAMix) {
    TestHost host;
    ChangingServer server;
    SelectApplication(kSlug);
    RemoteSettingsAsset::Instance()->serverRoot = server.Root();
    const fs::path file = host.TempDir() / "remote.db";
    Prefs::Close();  // a child must not inherit an open connection
    Engine::LogCallbacks::SetConsoleOutput(false);
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayUs(0, 400000);
    int storedRounds = 0;
    for (int round = 0; round < 24; ++round) {
        const auto delay = std::chrono::microseconds(delayUs(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) +
                     " us");
        RunKilledChild(host, file, delay, static_cast<uint32_t>(random()));

        const Stored stored = ReadStore(file);
        int storedGeneration = 0;
        if (stored.exists) {
            ++storedRounds;
            const auto copy = JSONNode::Parse(stored.copy);
            ASSERT_TRUE(copy && copy->IsObject()) << "unreadable stored copy: " << stored.copy;
            storedGeneration = JSONNode::ToInt(copy["game"]["n"]);
            EXPECT_EQ(stored.copy, Configs(storedGeneration)) << "torn copy";
            EXPECT_EQ(stored.tag, Tag(storedGeneration)) << "the tag of another file than the copy";
            EXPECT_EQ(stored.version, std::to_string(storedGeneration)) << "the version of another file";
        } else {
            EXPECT_EQ(stored.copy, "") << "a copy stored without its flag";
            EXPECT_EQ(stored.tag, "") << "a tag stored without its copy";
        }

        const Launch launch = RunLaunch(host, file);
        EXPECT_TRUE(launch.finished) << "the launch never reported";
        EXPECT_TRUE(launch.success) << "nothing served";
        EXPECT_TRUE(launch.complete) << "served settings that are no file's";
        EXPECT_GE(launch.generation, storedGeneration) << "older than the stored copy";
        EXPECT_LE(launch.generation, server.Generation()) << "a file the server never had";
    }
    EXPECT_GT(storedRounds, 0) << "no updater got as far as storing a file";
    std::cout << storedRounds << " of 24 rounds left a stored copy; the server answered "
              << server.RequestCount() << " requests up to generation " << server.Generation() << "\n";
    Engine::LogCallbacks::SetConsoleOutput(true);
}
