/*
 * Queues posts on the shared HttpClientManager against local servers and checks that they go out
 * one at a time and in order, and that a failing post does not take the others with it. A test
 * queues its posts, runs host frames until a task has completed, then compares that task with what
 * the server recorded. The client instance outlives a single test, so a changed time-out has to be
 * put back. State that the server handlers write to is guarded by a mutex or is atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "services/http/HttpClientManager.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::HTTPClient::Manager::HttpClientManager;
using Response = Platform::HttpResponseMessage;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps running frames instead of blocking on the task. True means only that the task ended: a
// faulted or canceled one counts as well, so callers check the outcome separately. False means
// that timeoutMs passed first.
bool Complete(TestHost& host, const Platform::Task<Response>& task, int timeoutMs = 10000) {
    return RunFramesUntil(
        host, [&] { return task.IsCompleted(); }, timeoutMs);
}

// Success is checked first, so the exception is read only from a task that failed or was canceled.
// It also serves as the message printed when an assertion on success fails.
std::string FailureOf(const Platform::Task<Response>& task) {
    return task.IsCompletedSuccessfully() ? "(succeeded)" : MessageOf(task.Exception());
}

// Restores the shared client's time-out when a test that shortened it ends.
struct TimeoutScope {
    // The old value is read in the initializer, before the body overwrites it. The destructor then
    // restores it even when a failed ASSERT leaves the test early.
    explicit TimeoutScope(int64_t ms) : saved(HttpClientManager::Instance().Timeout()) {
        HttpClientManager::Instance().SetTimeout(ms);
    }
    ~TimeoutScope() { HttpClientManager::Instance().SetTimeout(saved); }
    int64_t saved;
};

}  // namespace

TEST(HttpClientManager, SendsBackToBackPostsOneAtATimeInOrder) {
    TestHost host;
    LocalServer server;
    std::mutex lock;
    std::vector<std::pair<std::string, Clock::time_point>> events;
    auto note = [&](std::string what) {
        std::lock_guard l(lock);
        events.emplace_back(std::move(what), Clock::now());
    };
    for (std::string path : {"/a", "/b", "/c"}) {
        // The path is captured by copy because the handler outlives this pass of the loop. The
        // pause of 150 ms between "in" and "out" gives an overlapping request time to show itself:
        // if "/b" left early, its "in" would land before "/a out".
        server.Answer(path, [&, path](const RecordedRequest&) {
            note(path + " in");
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            note(path + " out");
            return ScriptedAnswer::Ok(path);
        });
    }
    auto& client = HttpClientManager::Instance();
    auto a = client.PostAsync(server.Url("/a"), Platform::StringContent("1"));
    auto b = client.PostJsonAsync(server.Url("/b"), "{\"n\":2}");
    std::vector<std::string> completed;
    // Each callback copies its own pointer, since the loop variable is gone by the time the task
    // completes. The address then tells which post it was.
    for (auto* t : {&a, &b})
        t->OnCompleted([&, t] {
            std::lock_guard l(lock);
            completed.emplace_back(t == &a ? "a" : "b");
        });
    ASSERT_TRUE(Complete(host, a));
    auto c = client.PostAsync(server.Url("/c"), Platform::StringContent("3"));  // queued during the drain
    ASSERT_TRUE(Complete(host, b));
    ASSERT_TRUE(Complete(host, c));

    EXPECT_EQ(a.Result().Content().ReadAsString(), "/a");
    EXPECT_EQ(b.Result().Content().ReadAsString(), "/b");
    EXPECT_EQ(c.Result().Content().ReadAsString(), "/c");
    // A handler notes its "out" before it returns the answer, so with all three tasks complete the
    // six events are in the list.
    std::vector<std::string> order;
    order.reserve(events.size());

    for (auto& e : events) order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<std::string>{"/a in", "/a out", "/b in", "/b out", "/c in", "/c out"}))
        << "no request leaves before the one ahead of it was answered";
    EXPECT_EQ(completed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(server.ConnectionCount(), 1u) << "one kept connection serves the queue";
}

TEST(HttpClientManager, AStalledOrFailedEntryFailsOnlyItselfInBoundedTime) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/stall", BackendAnswer::Stalled());
    backend.Answer("/drop", BackendAnswer::Dropped());
    backend.Answer("/ok", ScriptedAnswer::Ok("fine"));
    // Shortens the time-out of the shared client for this test, so that the stalled post ends
    // after 0.7 seconds.
    TimeoutScope timeout(700);
    auto& client = HttpClientManager::Instance();
    auto started = Clock::now();
    auto stalled = client.PostAsync(backend.Url("", "/stall"), Platform::StringContent("x"));
    auto dropped = client.PostAsync(backend.Url("", "/drop"), Platform::StringContent("x"));
    auto first = client.PostAsync(backend.Url("", "/ok"), Platform::StringContent("1"));
    auto second = client.PostAsync(backend.Url("", "/ok"), Platform::StringContent("2"));
    // Waiting for the last post is enough, because the queue reaches it only after the three ahead
    // of it have ended.
    ASSERT_TRUE(Complete(host, second, 20000));
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));

    ASSERT_TRUE(stalled.IsCanceled()) << "a time-out cancels, as the platform client does";
    EXPECT_EQ(FailureOf(stalled),
              "The request was canceled due to the configured HttpClient.Timeout of 0.7 seconds elapsing.");
    // A dropped connection faults its task, while the client's time-out above cancels it.
    EXPECT_TRUE(dropped.IsFaulted());
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << FailureOf(first);
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << FailureOf(second);
    auto sent = backend.Requests();
    // Four posts and four requests: neither the stalled nor the dropped one was sent a second
    // time.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].route, "/stall");
    EXPECT_EQ(sent[1].route, "/drop");
    EXPECT_EQ(sent[2].raw.body, "1");
    EXPECT_EQ(sent[3].raw.body, "2");
}

TEST(HttpClientManager, AJsonPostIsLabelledJsonAndAcceptsJson) {
    TestHost host;
    LocalServer server;
    server.Answer("/publish", ScriptedAnswer::Ok("{}"));
    auto& client = HttpClientManager::Instance();
    auto bare = client.PostJsonAsync(server.Url("/publish"), "{\"m\":1}");
    auto headers = HttpClientManager::RequestHeaders();
    headers.SetAuthorization("Bearer", "tok");
    // The same collection is handed over by pointer twice, so what a JSON post adds to it is still
    // there for the next one.
    auto first = client.PostJsonAsync(server.Url("/publish"), "{\"m\":2}", &headers);
    auto again = client.PostJsonAsync(server.Url("/publish"), "{\"m\":3}", &headers);
    ASSERT_TRUE(Complete(host, again));
    ASSERT_TRUE(bare.IsCompletedSuccessfully()) << FailureOf(bare);
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << FailureOf(first);

    auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].body, "{\"m\":1}");
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent[0].Header("Accept"), "application/json");
    // The authorization belongs to the collection passed with a post and does not spread to a post
    // sent without one.
    EXPECT_EQ(sent[0].Header("Authorization"), std::nullopt);
    // The header may be absent, which in HTTP/1.1 also means that the connection stays open, so
    // only an explicit "close" fails.
    EXPECT_NE(sent[0].Header("Connection").value_or(""), "close");
    EXPECT_EQ(sent[1].Header("Authorization"), "Bearer tok");
    EXPECT_EQ(headers.GetValues("Accept"), (std::vector<std::string>{"application/json", "application/json"}))
        << "the caller's collection carries Accept once per JSON post";
}

TEST(HttpClientManager, AnyStatusCompletesAndBadInputFailsBeforeQueuing) {
    TestHost host;
    LocalServer server;
    server.Answer("/err", ScriptedAnswer::Status(500, "boom"));
    server.Answer("/form", ScriptedAnswer::Status(400, "bad"));
    auto& client = HttpClientManager::Instance();
    auto err = client.PostAsync(server.Url("/err"), Platform::StringContent("x"));
    auto form = client.PostAsync(
        server.Url("/form"), Platform::FormUrlEncodedContent(
                                 std::vector<std::pair<std::string, std::string>>{{"grant_type", "a b"}}));
    // Not an absolute address, so there is nowhere to send it.
    auto word = client.PostAsync("nonsense", Platform::StringContent("x"));
    auto badHeaders = HttpClientManager::RequestHeaders();
    // A space is not allowed in a header name. Adding it unvalidated leaves the refusal to the
    // post itself.
    badHeaders.TryAddWithoutValidation("Bad Name", "v");
    auto refused = client.PostAsync(server.Url("/err"), Platform::StringContent("x"), &badHeaders);
    // Checked before any frame has run, so both refusals must be there as soon as PostAsync
    // returns.
    EXPECT_TRUE(word.IsFaulted());
    EXPECT_TRUE(refused.IsFaulted());
    ASSERT_TRUE(Complete(host, form));
    ASSERT_TRUE(err.IsCompletedSuccessfully()) << FailureOf(err);
    // An error status is still an answer: the task succeeds, and judging the status is left to the
    // caller.
    EXPECT_EQ(err.Result().StatusCode(), 500);
    EXPECT_EQ(err.Result().Content().ReadAsString(), "boom");
    EXPECT_EQ(form.Result().StatusCode(), 400);
    auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u) << "nothing queued for the bad endpoint or header";
    EXPECT_EQ(sent[1].form, (std::vector<std::pair<std::string, std::string>>{{"grant_type", "a b"}}));
}

// A post given its own time-out never goes out after it: waiting in the queue, it leaves the queue
// unsent; on its way, its connection is closed and the next post goes at once.
TEST(HttpClientManager, APostPastItsOwnTimeOutLeavesTheQueueOrIsAborted) {
    TestHost host;
    LocalServer server;
    server.Answer("/slow", ScriptedAnswer::Ok("slow").WithDelay(1500));
    server.Answer("/ok", ScriptedAnswer::Ok("fine"));
    std::atomic<int> held{0}, abandoned{0};
    // Holds the request for up to 8 seconds without answering. Hold returning false means that the
    // client hung up, and that is counted as an abandoned connection. The late answer goes out
    // only if the client waited the whole time.
    RawServer stalling([&](RawServer::Peer& peer) {
        peer.ReadRequest();
        ++held;
        if (!peer.Hold(8000)) {
            ++abandoned;  // the client closed the connection
            return;
        }
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate");
    });
    auto& client = HttpClientManager::Instance();
    const auto started = Clock::now();
    auto slow = client.PostAsync(server.Url("/slow"), Platform::StringContent("a"));
    // Its 400 ms run out while "/slow" still occupies the queue for 1500 ms, so it expires without
    // having been sent.
    auto queued = client.PostAsync(server.Url("/ok"), Platform::StringContent("never"), nullptr, 400);
    auto after = client.PostAsync(server.Url("/ok"), Platform::StringContent("b"));
    ASSERT_TRUE(Complete(host, queued));
    // The limit of 1200 ms lies between the post's own 400 and the 1500 of the post ahead, so
    // passing it proves that the expiry did not wait for the queue.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(1200))
        << "it did not wait for the post ahead";
    ASSERT_TRUE(queued.IsFaulted());
    EXPECT_EQ(FailureOf(queued), "The request was not answered within 400 ms; it left the queue unsent.");
    ASSERT_TRUE(Complete(host, after));
    ASSERT_TRUE(slow.IsCompletedSuccessfully()) << FailureOf(slow);
    auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, "a");
    EXPECT_EQ(sent[1].body, "b") << "the expired post never went out";

    const auto aborting = Clock::now();
    // The queue is empty by now, so this post goes out at once and its 500 ms end while it is on
    // its way.
    auto stalled = client.PostAsync(stalling.Url("/stall"), Platform::StringContent("c"), nullptr, 500);
    auto next = client.PostAsync(server.Url("/ok"), Platform::StringContent("d"));
    ASSERT_TRUE(Complete(host, next));
    // Four seconds is half of what the server holds the connection for, so the next post cannot
    // have waited for the server to let go.
    EXPECT_LT(Clock::now() - aborting, std::chrono::seconds(4)) << "the next post went once the first ended";
    ASSERT_TRUE(stalled.IsFaulted());
    EXPECT_EQ(FailureOf(stalled), "The request was not answered within 500 ms; its send was aborted.");
    // The server may notice the closed connection a little after the task has failed, so this is
    // waited for and not checked once.
    EXPECT_TRUE(RunFramesUntil(
        host, [&] { return abandoned == 1; }, 4000))
        << "the stalled post's connection was closed";
    EXPECT_EQ(held, 1);
    EXPECT_EQ(server.Requests().back().body, "d");
}

TEST(HttpClientManager, APostAnsweredInTimeIsUntouchedByItsTimeOut) {
    TestHost host;
    LocalServer server;
    server.Answer("/ok", ScriptedAnswer::Ok("fine"));
    auto& client = HttpClientManager::Instance();
    auto answered = client.PostJsonAsync(server.Url("/ok"), "{}", nullptr, 300);
    ASSERT_TRUE(Complete(host, answered));
    ASSERT_TRUE(answered.IsCompletedSuccessfully()) << FailureOf(answered);
    // Sleeping 400 ms outlasts the post's 300 ms, and the frame run afterwards gives a leftover
    // expiry the chance to act on the finished task.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the time-out
    host.RunFrames(1);
    EXPECT_TRUE(answered.IsCompletedSuccessfully());
    EXPECT_EQ(answered.Result().Content().ReadAsString(), "fine");
}
