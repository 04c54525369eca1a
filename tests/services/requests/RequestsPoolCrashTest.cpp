// A child process parks requests and flushes them to the fake backend in a loop, and is killed
// with SIGKILL after a random delay (seeded, so the runs are repeatable in kind). Every round
// reuses the store the killed child left, so what one child left pooled the next one replays.
// After each kill the parent reopens the store and must find a readable pool in which every
// request the child had parked is either still pooled or was received by the backend. A request
// received again is allowed only for one that was received and still pooled after a kill (the
// kill fell between its send and its removal, so the next child sent it again): once more for
// each such kill.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/MainThread.h"
#include "services/cache/DataCache.h"
#include "services/localization/LanguageConverter.h"
#include "services/requests/RequestHandler.h"
#include "services/requests/RequestsPool.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Request;
using namespace Pelnor::Libs::JSON;
using Engine::Prefs;
using Pelnor::Services::DevTools::Cache::DataCache;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRoute = "/public/pool";

// A request that carries its number and a padding whose length follows from it.
std::shared_ptr<APIRequest> Numbered(int64_t n) {
    JSONObjectPtr params(std::make_shared<JSONObject>());
    params->Add("n", JSONNodePtr(n));
    params->Add("pad", JSONNodePtr(std::string(static_cast<size_t>(50 + n % 200), 'p')));
    return std::make_shared<APIRequest>(kRoute, params);
}

// Never returns: parks and flushes until the parent kills it (offline: parks only). Reports
// each number once its request is parked (AddRequest has returned).
[[noreturn]] void RunChild(Engine::Host& host, const fs::path& file, const std::string& server,
                           int64_t firstNumber, bool offline, int readyFd, int reportFd) {
    try {
        Engine::LogCallbacks::SetConsoleOutput(false);
        // The parent's host, copied by the fork, runs the child's frames.
        Platform::MainThread::SetCurrentAsMain();
        Prefs::Open(file);
        TestHost::ResetProcessState();
        RequestHandler::SetServerURLForTests(server);
        Pelnor::Services::DevTools::Language::LanguageConverter::SetSystemLanguage(
            Pelnor::Services::DevTools::Language::SystemLanguage::English);
        RequestsPool pool;
        const char ready = 1;
        if (write(readyFd, &ready, 1) != 1) _exit(3);
        std::mt19937 random(static_cast<uint32_t>(firstNumber));
        for (int64_t n = firstNumber;;) {
            for (int k = static_cast<int>(random() % 3); k >= 0; --k, ++n) {
                pool.AddRequest(Numbered(n));
                if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
            }
            if (offline) continue;
            auto flush = pool.Flush();
            if (!RunFramesUntil(
                    host, [&] { return !flush.IsPending(); }, 30000))
                _exit(5);
        }
    } catch (...) {
        _exit(2);
    }
}

// Forks a child, kills it `delay` after it is ready, reaps it; the numbers it reported.
std::vector<int64_t> RunKilledChild(Engine::Host& host, const fs::path& file, const std::string& server,
                                    int64_t firstNumber, std::chrono::microseconds delay,
                                    bool offline = false) {
    int ready[2], report[2];
    EXPECT_EQ(pipe(ready), 0) << std::strerror(errno);
    EXPECT_EQ(pipe(report), 0) << std::strerror(errno);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(report[0]);
        RunChild(host, file, server, firstNumber, offline, ready[1], report[1]);
    }
    close(ready[1]);
    close(report[1]);
    char byte = 0;
    pollfd p{ready[0], POLLIN, 0};
    const bool started = poll(&p, 1, 60000) == 1 && read(ready[0], &byte, 1) == 1;
    std::vector<int64_t> reported;
    // Reads reports while waiting, so a full pipe never holds the child up.
    const auto until = std::chrono::steady_clock::now() + delay;
    auto drain = [&](int timeoutMs) {
        pollfd r{report[0], POLLIN, 0};
        while (poll(&r, 1, timeoutMs) == 1) {
            int64_t n = 0;
            if (read(report[0], &n, sizeof n) != sizeof n) break;
            reported.push_back(n);
            timeoutMs = 0;
        }
    };
    while (started && std::chrono::steady_clock::now() < until) drain(1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    drain(0);
    close(ready[0]);
    close(report[0]);
    EXPECT_TRUE(started) << "the child never started";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own: " << status;
    return reported;
}

}  // namespace

TEST(RequestsPoolCrash, AKilledChildLosesNoParkedRequest) {
    TestHost host;
    FakeBackend backend;
    backend.Answer(kRoute, BackendAnswer::Success());
    Prefs::Close();  // a child must not inherit an open connection
    Engine::LogCallbacks::SetConsoleOutput(false);
    const fs::path file = host.TempDir() / "pool.db";
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayUs(0, 500000);

    std::set<int64_t> reported;
    std::map<int64_t, int> killsInFlight;  // kills at which a request was received and still pooled
    size_t receivedTwice = 0;
    for (int round = 0; round < 20; ++round) {
        const auto delay = std::chrono::microseconds(delayUs(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) +
                     " us");
        for (int64_t n : RunKilledChild(host, file, backend.Url(), int64_t{round} * 1000000, delay))
            reported.insert(n);

        LogCapture log;
        Prefs::Open(file);
        DataCache::ResetForTests();
        if (Prefs::HasKey(RequestsPool::CACHE_KEY)) {
            ASSERT_TRUE(DataCache::GetList<APIRequest>(RequestsPool::CACHE_KEY).has_value())
                << "unreadable pool: " << Prefs::GetString(RequestsPool::CACHE_KEY);
        }
        std::set<int64_t> pooled;
        RequestsPool reopened;
        for (const auto& request : reopened.PooledRequests()) {
            ASSERT_EQ(request->Route(), kRoute);
            const int64_t n = JSONNode::ToLong(request->Parameters()["n"]);
            EXPECT_EQ(JSONNode::ToText(request->Parameters()["pad"]).size(),
                      static_cast<size_t>(50 + n % 200))
                << "torn parameters of " << n;
            EXPECT_TRUE(pooled.insert(n).second) << n << " pooled twice";
        }
        for (const auto& [message, type] : log.Take()) ADD_FAILURE() << "logged: " << message;
        Prefs::Close();

        std::map<int64_t, int> received;
        for (const auto& request : backend.Requests(kRoute))
            ++received[std::stoll(request.Field("n").value_or("-1"))];
        size_t inFlight = 0;
        for (int64_t n : pooled)
            if (received.count(n)) {
                ++inFlight;
                ++killsInFlight[n];
            }
        EXPECT_LE(inFlight, 1u) << "only the request being replayed can be received and still pooled";
        for (int64_t n : reported)
            EXPECT_TRUE(pooled.count(n) || received.count(n)) << "parked request " << n << " was lost";
        receivedTwice = 0;
        for (const auto& [n, times] : received) {
            if (times < 2) continue;
            ++receivedTwice;
            EXPECT_LE(times, 1 + killsInFlight[n])
                << n << " was received " << times << " times but in flight at " << killsInFlight[n]
                << " kills";
        }
    }
    EXPECT_GT(reported.size(), 0u) << "no child got as far as parking a request";
    EXPECT_GT(backend.Requests(kRoute).size(), 0u) << "no child got as far as replaying one";
    std::cout << reported.size() << " requests parked, " << backend.Requests(kRoute).size() << " received, "
              << receivedTwice << " received twice\n";
    Engine::LogCallbacks::SetConsoleOutput(true);
}

// Offline the pool only grows: past its bound it drops the oldest, and its journal is folded
// into the record every so often, so kills land in both. After each kill the reopened pool must
// hold, in order, exactly the newest parked requests (plus at most the one whose park was under
// way), whole.
TEST(RequestsPoolCrash, AKilledChildParkingOfflineKeepsTheNewestInOrder) {
    TestHost host;
    Prefs::Close();  // a child must not inherit an open connection
    Engine::LogCallbacks::SetConsoleOutput(false);
    const fs::path file = host.TempDir() / "pool.db";
    std::mt19937 random(20270114);
    std::uniform_int_distribution<int> delayUs(0, 1000000);

    // A store just short of the bound, so that every round drops the oldest.
    std::vector<int64_t> parked;  // every reported park, in order
    {
        Prefs::Open(file);
        std::vector<std::shared_ptr<APIRequest>> stored;
        for (int64_t n = 0; n + 10 < static_cast<int64_t>(RequestsPool::MaxRequests); ++n) {
            stored.push_back(Numbered(n));
            parked.push_back(n);
        }
        DataCache::CacheList<APIRequest>(RequestsPool::CACHE_KEY, stored, -1);
        Prefs::Close();
    }
    for (int round = 0; round < 12; ++round) {
        const auto delay = std::chrono::microseconds(delayUs(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) +
                     " us");
        const int64_t first = int64_t{round + 1} * 1000000;
        const auto reported = RunKilledChild(host, file, "http://127.0.0.1:9", first, delay, true);
        parked.insert(parked.end(), reported.begin(), reported.end());
        const int64_t underWay = reported.empty() ? first : reported.back() + 1;

        LogCapture log;
        Prefs::Open(file);
        DataCache::ResetForTests();
        std::vector<int64_t> pooled;
        {
            RequestsPool reopened;
            for (const auto& request : reopened.PooledRequests()) {
                const int64_t n = JSONNode::ToLong(request->Parameters()["n"]);
                ASSERT_EQ(JSONNode::ToText(request->Parameters()["pad"]).size(),
                          static_cast<size_t>(50 + n % 200))
                    << "torn parameters of " << n;
                pooled.push_back(n);
            }
        }
        for (const auto& [message, type] : log.Take()) ADD_FAILURE() << "logged: " << message;
        Prefs::Close();

        std::vector<int64_t> expected = parked;
        if (!pooled.empty() && pooled.back() == underWay) expected.push_back(underWay);
        if (expected.size() > RequestsPool::MaxRequests)
            expected.erase(expected.begin(),
                           expected.end() - static_cast<std::ptrdiff_t>(RequestsPool::MaxRequests));
        ASSERT_EQ(pooled.size(), expected.size());
        EXPECT_TRUE(pooled == expected)
            << "the pool is not the newest parks in order; first " << (pooled.empty() ? -1 : pooled.front())
            << ", expected " << (expected.empty() ? -1 : expected.front());
        if (!pooled.empty() && pooled.back() == underWay) parked.push_back(underWay);
    }
    EXPECT_GT(parked.size(), RequestsPool::MaxRequests + 100) << "the children parked next to nothing";
    std::cout << parked.size() - (RequestsPool::MaxRequests - 10) << " requests parked\n";
    Engine::LogCallbacks::SetConsoleOutput(true);
}
