/*
 * Runs the online logger against a local HTTP server and checks which sessions it records, keeps,
 * uploads and drops. A session is a record of log lines in the data cache plus an id in a separate
 * id list. Starting a logger prunes and posts the sessions of earlier runs, while main-thread log
 * lines go into the record of the current one. Tests therefore seed old sessions and script the
 * server's answers first, then start a logger and run frames, because the results of the posts
 * arrive on the main thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "backend/device/PelnorerChecker.h"
#include "devtools/console/ConsoleLinks.h"
#include "devtools/onlinelog/OnlineLogger.h"
#include "engine/core/Time.h"
#include "platform/core/Clock.h"
#include "platform/device/Device.h"
#include "services/cache/DataCache.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"

using namespace Pelnor::Tools::Runtime;
using namespace Pelnor::Libs::JSON;
using Pelnor::InGame::Editor::ConsoleLinks::AllowLoopbackHttpForTests;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

class OnlineLoggerTest : public ::testing::Test {
protected:
    // Everything here has to be in place before a logger starts: the settings file with the
    // server's address and a five second timeout, the staff answer, and the permission for plain
    // http to the local machine, without which the address is refused.
    OnlineLoggerTest() {
        Engine::LogCallbacks::SetConsoleOutput(false);
        std::filesystem::create_directories(host.TempDir() / "resources" / "OnlineLogger");
        std::ofstream(host.TempDir() / "resources" / "OnlineLogger" / "OnlineLoggerSettings.json")
            << R"({"logApiBaseUrl": ")" << server.Url("") << R"(", "uploadTimeoutSeconds": 5})";
        PelnorerChecker::SetAnswerForTests(true);
        AllowLoopbackHttpForTests(true);
    }
    ~OnlineLoggerTest() override { Engine::LogCallbacks::SetConsoleOutput(true); }

    // A session of an earlier run: its record with one line, listed in the id store.
    void SeedSession(int64_t id, bool keep) {
        // The record is stored under the prefix plus the id, and the id is then appended to the
        // list. Both are needed for a session to look like one left by an earlier run. The list
        // keeps the order of the calls, and that order shows up in the expected ids of the tests.
        JSONObjectPtr line(std::make_shared<JSONObject>());
        line["log"] = "line of " + std::to_string(id);
        JSONArrayPtr logs(std::make_shared<JSONArray>());
        logs->Add(JSONNodePtr(line));
        JSONObjectPtr record(std::make_shared<JSONObject>());
        record["keepSession"] = keep;
        record["sessionId"] = "";
        record["logs"] = JSONNodePtr(logs);
        DataCache::CacheJSONObject("OnlineLogger_CachedLogs_" + std::to_string(id), record);
        // Before the first session there is no list at all, which counts as an empty one here.
        auto ids = OnlineLogger::ReadIdStore().value_or(std::vector<int64_t>{});
        ids.push_back(id);
        OnlineLogger::WriteIdStore(ids);
    }
    bool HasRecord(int64_t id) {
        JSONObjectPtr record;
        return OnlineLogger::TryGetSavedLogsSession(id, record);
    }
    void WaitForRequests(size_t count) {
        // Gives up after ten seconds without failing by itself, so the callers check the count or
        // its effects. Frames are run while waiting because the logger makes progress on them.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() < count && std::chrono::steady_clock::now() < until) {
            host.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The answers settle on the main thread.
        for (int i = 0; i < 50; ++i) {
            host.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // A missing list and an empty one look the same through this helper. A test that must tell
    // them apart reads the store directly.
    std::vector<int64_t> Ids() { return OnlineLogger::ReadIdStore().value_or(std::vector<int64_t>{}); }

    // These members are built before the constructor's body runs, which already needs the host's
    // folder and the server's address.
    TestHost host;
    LocalServer server;
    // Time stands still, in milliseconds, until a test moves it.
    Platform::ManualClock manualClock{1767225600000};
};

TEST_F(OnlineLoggerTest, SessionsWithoutTheMarkArePrunedToTheTenNewest) {
    // Twelve unmarked sessions, 1001 to 1012, are two over the limit of ten, so 1001 and 1002 go.
    // The marked 500 is not counted against the limit.
    for (int64_t i = 1; i <= 12; ++i) SeedSession(1000 + i, false);
    SeedSession(500, true);  // older than all, but marked
    // A failed upload keeps its session, so whatever disappears was removed by the pruning and not
    // by a successful post.
    server.Answer("/api/public/logs/save", ScriptedAnswer::Status(500, "down"));
    OnlineLogger::InstantiateOnGameStart();
    WaitForRequests(11);
    EXPECT_FALSE(HasRecord(1001));
    EXPECT_FALSE(HasRecord(1002));
    for (int64_t i = 3; i <= 12; ++i) EXPECT_TRUE(HasRecord(1000 + i)) << i;
    EXPECT_TRUE(HasRecord(500));
    std::vector<int64_t> expected;
    for (int64_t i = 3; i <= 12; ++i) expected.push_back(1000 + i);
    // The survivors keep their stored order, so 500 stays behind 1012 although it is smaller, and
    // the session just started comes last.
    expected.push_back(500);
    expected.push_back(OnlineLogger::Instance().SessionTimeStamp());
    EXPECT_EQ(Ids(), expected);
    // Ten unmarked sessions and the marked one make 11 posts. The running session is in the list
    // but is not posted.
    EXPECT_EQ(server.RequestCount(), 11u);
}

TEST_F(OnlineLoggerTest, SuccessDeletesThatSessionOnlyAndFailuresKeepTheirs) {
    SeedSession(1, false);
    SeedSession(2, true);
    SeedSession(3, false);
    // The answer is chosen by the line found in the body, not by the order of arrival. Session 2
    // succeeds, session 3 loses its connection, and session 1 gets an error status.
    server.Answer("/api/public/logs/save", [](const RecordedRequest& r) {
        const std::string logs = r.form.empty() ? "" : r.form[0].second;
        if (logs.find("line of 2") != std::string::npos) return ScriptedAnswer::Ok("{}");
        if (logs.find("line of 3") != std::string::npos) return ScriptedAnswer::Dropped();
        return ScriptedAnswer::Status(500, "down");
    });
    std::vector<bool> sent;
    OnlineLogger::InstantiateOnGameStart();
    // Subscribing after the start is early enough, as no frame has run yet in which a result could
    // be delivered.
    OnlineLogger::Instance().LogsSent.Subscribe([&](const JSONObjectPtr&, bool ok) { sent.push_back(ok); });
    WaitForRequests(3);
    EXPECT_TRUE(HasRecord(1));
    EXPECT_FALSE(HasRecord(2));
    EXPECT_TRUE(HasRecord(3));
    const int64_t now = OnlineLogger::Instance().SessionTimeStamp();
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 3, now}));
    // The event fires once for each post, the two failed ones included.
    EXPECT_EQ(sent.size(), 3u);
    // The post results became lines of this session.
    const std::string session = JSONNodePtr(OnlineLogger::Instance().GetCurrentLogsObject())->ToString();
    EXPECT_NE(session.find("Logs with id 2 sent with success !"), std::string::npos);
    EXPECT_NE(session.find("Failed to send log with id 3 to "), std::string::npos);
    EXPECT_EQ(session.find("Create Logger"), std::string::npos);
}

TEST_F(OnlineLoggerTest, UploadBodyIsTheSessionLinesInTheFieldLogs) {
    server.Answer("/api/public/logs/save", ScriptedAnswer::Status(500, "down"));
    Platform::Device::Identity::SetDeviceUniqueIdentifier("device-7");
    // The clock is set before the logger is made and not moved again, so the date in the lines is
    // known to the millisecond.
    manualClock.Set(1706691907123);  // 2024-01-31T09:05:07.123Z
    auto logger = std::make_unique<OnlineLogger>();
    // The stack trace is passed in by hand, so that the recorded text can be compared exactly.
    Engine::Debug::Write(Engine::EngineLogType::Warning, "careful", "at A()\n");
    Engine::Debug::LogAssertion("asserted");
    // Neither a warning nor an assertion marks the session to be kept; the error that follows
    // does.
    EXPECT_FALSE(logger->KeepLogsSession());
    Engine::Debug::LogError("broken");
    EXPECT_TRUE(logger->KeepLogsSession());
    const JSONObjectPtr record = logger->GetCurrentLogsObject();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record["keepSession"].AsBool(), true);
    EXPECT_EQ(record["sessionId"].Value(), "");
    ASSERT_EQ(record["logs"].Count(), 3);
    const std::string first = JSONNodePtr(record["logs"][0])->ToString();
    // The comparison covers the order of the fields as well as their values. The date has seven
    // decimals, so 123 milliseconds become .1230000.
    EXPECT_EQ(
        first,
        R"({"log":"careful","deviceId":"device-7","deviceName":")" +
            Pelnor::InGame::Editor::ConsoleLinks::DeviceModel() + R"(","service":")" +
            Engine::Application::identifier() +
            R"(","date":"2024-01-31T09:05:07.1230000Z","type":"app","logType":"warning","stackTrace":"at A()\n","env":"prod"})");
    EXPECT_EQ(record["logs"][1]["logType"].Value(), "assert");

    // The next run posts it: one field, "logs", the compact array.
    const int64_t id = logger->SessionTimeStamp();
    // The text is taken before the logger goes, to be held against what the next run posts.
    const std::string saved = JSONNodePtr(record["logs"])->ToString();
    logger.reset();  // the run ends
    auto next = std::make_unique<OnlineLogger>();
    WaitForRequests(1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].form.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/public/logs/save");
    EXPECT_EQ(requests[0].form[0].first, "logs");
    EXPECT_EQ(requests[0].form[0].second, saved);
    // The server answered with an error, so the record must outlive the attempt.
    EXPECT_TRUE(HasRecord(id));
}

// A session's id is listed as soon as its logger starts, but its record only comes with the first
// line. The next start finds an id without a record, takes it off the list and posts nothing.
TEST_F(OnlineLoggerTest, ARunThatLoggedNothingLeavesAnIdThatTheNextStartDrops) {
    auto first = std::make_unique<OnlineLogger>();
    const int64_t id = first->SessionTimeStamp();
    first.reset();
    EXPECT_EQ(Ids(), std::vector<int64_t>{id});
    // Moves the clock so that the second session gets an id of its own. With equal ids the list
    // could not show which one was dropped.
    manualClock.AdvanceMs(1000);
    auto second = std::make_unique<OnlineLogger>();
    host.RunFrames(3);
    EXPECT_EQ(Ids(), std::vector<int64_t>{second->SessionTimeStamp()});
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(OnlineLoggerTest, OnlyMainThreadLinesAreRecordedAndOnlyTheyMarkTheSession) {
    server.Answer("/api/public/logs/save", ScriptedAnswer::Status(500, "down"));
    OnlineLogger::InstantiateOnGameStart();
    OnlineLogger& logger = OnlineLogger::Instance();
    std::thread worker([] {
        Engine::Debug::LogError("worker failed");
        Engine::Debug::Log("worker line");
    });
    // The worker has finished logging before the frames run, so both of its lines are waiting to
    // be handed over.
    worker.join();
    host.RunFrames(2);  // the frame that hands worker lines to main-thread listeners
    EXPECT_FALSE(logger.KeepLogsSession());
    // Without a recorded line there is no record object, only null.
    EXPECT_EQ(logger.GetCurrentLogsObject(), nullptr);

    Engine::Debug::LogWarning("main line");
    const JSONObjectPtr record = logger.GetCurrentLogsObject();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record["logs"].Count(), 1);
    EXPECT_EQ(record["logs"][0]["log"].Value(), "main line");
    // The worker's error did not mark the session either, and a warning from the main thread does
    // not.
    EXPECT_EQ(record["keepSession"].AsBool(), false);
}

TEST_F(OnlineLoggerTest, ASecondLoggerBesideTheHeldOneStartsNoSession) {
    OnlineLogger::InstantiateOnGameStart();
    ASSERT_TRUE(OnlineLogger::HasInstance());
    const auto ids = Ids();
    // Made while another logger is held as the instance: it adds no id, and the error below is
    // recorded once, by the held one, which alone is marked.
    OnlineLogger other;
    EXPECT_EQ(Ids(), ids);
    Engine::Debug::LogError("once");
    EXPECT_FALSE(other.KeepLogsSession());
    EXPECT_TRUE(OnlineLogger::Instance().KeepLogsSession());
    EXPECT_EQ(OnlineLogger::Instance().GetCurrentLogsObject()["logs"].Count(), 1);
}

TEST_F(OnlineLoggerTest, NothingForUsersWhoAreNotStaffOrWithoutAnAddress) {
    PelnorerChecker::SetAnswerForTests(false);
    OnlineLogger::InstantiateOnGameStart();
    Engine::Debug::LogError("not recorded");
    EXPECT_FALSE(OnlineLogger::HasInstance());
    // The store itself must be absent. Ids() would hide the difference between no list and an
    // empty one.
    EXPECT_FALSE(OnlineLogger::ReadIdStore().has_value());

    PelnorerChecker::SetAnswerForTests(true);
    AllowLoopbackHttpForTests(false);  // the test server's http address is then refused
    // Gives the logger something to post, so that zero requests show the refused address at work
    // and not a lack of sessions.
    SeedSession(1, false);
    OnlineLogger::InstantiateOnGameStart();
    host.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
    // A session that cannot be sent for want of an address is kept.
    EXPECT_TRUE(HasRecord(1));
    EXPECT_EQ(OnlineLogger::ServiceURL(), "");
}
