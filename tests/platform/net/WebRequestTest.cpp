/*
 * Drives WebRequest against a local scripted server and checks both what the server received and
 * what the request then shows. A typical test scripts its answers, builds the request, sends it
 * and runs host frames until it is done. The transfer goes on off the main thread, and its outcome
 * is queued for a frame to drain. Until then the request still reads as in progress, which is why
 * the tests poll through the host instead of just sleeping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "platform/net/WebRequest.h"
#include "tests/support/platform/LocalServer.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::WebForm;
using Platform::WebRequest;
using Platform::WebRequestResult;

namespace {

// Runs frames until the request shows its outcome; the cap only keeps a broken test from hanging.
bool RunUntilDone(PlatformTestHost& host, const WebRequest& request) {
    for (int i = 0; i < 20000 && !request.isDone(); ++i) {
        host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

// Copies by iterator, so zero bytes inside the string are kept.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(WebRequest, PostsUrlEncodedFieldsInOrderAndReadsTheAnswer) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/api", ScriptedAnswer::Ok("{\"ok\":1}").WithHeader("X-Request-Id", "r1"));
    WebForm form;
    form.AddField("b", "2");
    // The space, & and = have meaning in URL encoding, so getting the value back whole shows that
    // it was escaped.
    form.AddField("a", "x y&z=1");
    form.AddField("c", "{\"d\":true}");
    auto request = WebRequest::Post(server.Url("/api"), form);
    request.SetRequestHeader("X-Token", "abc");
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(host, request));

    EXPECT_EQ(request.result(), WebRequestResult::Success);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.downloadHandler().text(), "{\"ok\":1}");
    // Sent as X-Request-Id and found in lower case: response header names match without regard to
    // case.
    EXPECT_EQ(request.GetResponseHeader("x-request-id"), "r1");
    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.Header("X-Token"), "abc");
    // The fields were added as b, a, c, so sorted storage would fail here.
    EXPECT_EQ(seen.form, (std::vector<std::pair<std::string, std::string>>{
                             {"b", "2"}, {"a", "x y&z=1"}, {"c", "{\"d\":true}"}}));
}

TEST(WebRequest, SendsAMultipartFormWithItsFileParts) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/upload", ScriptedAnswer::Ok("stored"));
    // The length is needed: a string built from the literal alone would stop at the zero byte,
    // after 6 of the 10. The line break and the two dashes resemble parts of a multipart delimiter
    // and must pass as plain content.
    const std::string binary("\x89PNG\r\n\0\x01--", 10);
    WebForm form;
    form.AddField("user", "ann");
    form.AddBinaryData("file", Bytes(binary), "report.json", "text/json");
    // Given no file name or type, this part must get file.dat and application/octet-stream,
    // checked below.
    form.AddBinaryData("raw", Bytes("abc"));
    auto request = WebRequest::Post(server.Url("/upload"), form);
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(host, request));
    ASSERT_EQ(request.result(), WebRequestResult::Success) << request.error();

    auto seen = server.Requests().at(0);
    // Only the start is compared, since the boundary after it is not fixed by the test.
    EXPECT_EQ(seen.Header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(seen.parts.size(), 3u);
    EXPECT_EQ(seen.parts[0].name, "user");
    EXPECT_EQ(seen.parts[0].content, "ann");
    EXPECT_EQ(seen.parts[1].name, "file");
    EXPECT_EQ(seen.parts[1].fileName, "report.json");
    EXPECT_EQ(seen.parts[1].contentType, "text/json");
    EXPECT_EQ(seen.parts[1].content, binary);
    EXPECT_EQ(seen.parts[2].fileName, "file.dat");
    EXPECT_EQ(seen.parts[2].contentType, "application/octet-stream");
    EXPECT_EQ(seen.form, (std::vector<std::pair<std::string, std::string>>{{"user", "ann"}}));
}

TEST(WebRequest, ErrorFlagsAndTexts) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/fail", ScriptedAnswer::Status(500, "{\"error\":\"boom\"}"));
    server.Answer("/missing", ScriptedAnswer::Status(404, "<html>nope</html>"));
    // 304 is no 2xx code, yet it counts as success with no error text.
    server.Answer("/cached", ScriptedAnswer::Status(304).WithHeader("ETag", "W/\"v7\""));
    server.Answer("/drop", ScriptedAnswer::Dropped());
    server.Answer("/slow", ScriptedAnswer::Ok("late").WithDelay(10000));
    int closedPort;
    {
        // This server is gone by the end of the block, so its port was just in use and now has no
        // listener, which makes the connection fail.
        LocalServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        std::string url;
        int timeout;
        WebRequestResult result;
        std::string error;
        int64_t code;
    };
    // Code 0 stands for no HTTP response at all. The .invalid domain is reserved and never
    // resolves.
    const std::vector<Case> cases = {
        {server.Url("/fail"), 0, WebRequestResult::ProtocolError, "HTTP/1.1 500 Internal Server Error", 500},
        {server.Url("/missing"), 0, WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found", 404},
        {server.Url("/cached"), 0, WebRequestResult::Success, "", 304},
        {server.Url("/drop"), 0, WebRequestResult::ConnectionError, "Received no data in response", 0},
        {server.Url("/slow"), 1, WebRequestResult::ConnectionError, "Request timeout", 0},
        {"http://duel-test-host.invalid/x", 0, WebRequestResult::ConnectionError,
         "Cannot resolve destination host", 0},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", 0, WebRequestResult::ConnectionError,
         "Cannot connect to destination host", 0},
    };
    // All are sent before any is awaited, so they run side by side. Growing the vector relocates
    // requests already sent, so a WebRequest must survive being moved or copied while its transfer
    // runs.
    std::vector<WebRequest> requests;
    for (auto& c : cases) {
        requests.push_back(WebRequest::Get(c.url));
        requests.back().SetTimeout(c.timeout);
        requests.back().SendWebRequest();
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(RunUntilDone(host, requests[i]));
        EXPECT_EQ(ToString(requests[i].result()), ToString(cases[i].result));
        EXPECT_EQ(requests[i].error(), cases[i].error);
        EXPECT_EQ(requests[i].responseCode(), cases[i].code);
        EXPECT_EQ(requests[i].isHttpError(), cases[i].result == WebRequestResult::ProtocolError);
        EXPECT_EQ(requests[i].isNetworkError(), cases[i].result == WebRequestResult::ConnectionError);
    }
    EXPECT_EQ(requests[0].downloadHandler().text(), "{\"error\":\"boom\"}") << "an HTTP error keeps its body";
    EXPECT_EQ(requests[2].GetResponseHeader("ETag"), "W/\"v7\"");
}

TEST(WebRequest, OutcomeBecomesVisibleOnlyWhenTheMainThreadDrains) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/ping", ScriptedAnswer::Ok("pong"));
    auto request = WebRequest::Get(server.Url("/ping"));
    request.SendWebRequest();
    // Runs no frames on purpose: the transfer must finish and queue its outcome while nothing
    // drains the queue.
    for (int i = 0; i < 20000 && !Platform::MainThread::HasPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Platform::MainThread::HasPending());
    EXPECT_FALSE(request.isDone()) << "finished off the main thread, not yet shown";
    EXPECT_EQ(request.result(), WebRequestResult::InProgress);
    host.RunFrames(1);
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.downloadHandler().text(), "pong");
    EXPECT_THROW(request.SendWebRequest(), Platform::InvalidOperationException);
}

TEST(WebRequest, AbortEndsATransferAndLettingGoIsSafe) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/hang", ScriptedAnswer::Ok().WithDelay(10000));
    auto request = WebRequest::Get(server.Url("/hang"));
    request.SendWebRequest();
    // Waits until the server holds the request, so Abort meets a running transfer and not one yet
    // to connect.
    for (int i = 0; i < 20000 && server.RequestCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        auto forgotten = WebRequest::Get(server.Url("/hang"));
        forgotten.SendWebRequest();
    }  // goes while its transfer runs
    request.Abort();
    ASSERT_TRUE(RunUntilDone(host, request));
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");
}

TEST(WebRequest, RefusesHeadersThatCouldSplitTheRequest) {
    auto request = WebRequest::Get("http://127.0.0.1:1/");
    // A line break would end this header and begin another.
    EXPECT_THROW(request.SetRequestHeader("X-A", "v\r\nX-Injected: 1"), Platform::ArgumentException);
    // A header name must be one token, so a space, or the colon that ends a name, is refused.
    EXPECT_THROW(request.SetRequestHeader("Bad Name", "v"), Platform::ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("X-B:", "v"), Platform::ArgumentException);
    request.SetRequestHeader("X-C", "1");
    request.SetRequestHeader("x-c", "2");
    EXPECT_EQ(request.GetRequestHeader("X-C"), "2") << "one header per name, the last value kept";
}
