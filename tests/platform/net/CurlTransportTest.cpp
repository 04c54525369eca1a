// What both HTTP APIs share through the one transport: bounds on what an answer may cost, broken
// answers reported as failures, and redirects that keep the caller's headers to their host.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TransferLimits.h"
#include "platform/net/WebRequest.h"
#include "tests/support/platform/LocalServer.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::HttpClient;
using Platform::HttpRequestMessage;
using Platform::TransferLimits;
using Platform::WebRequest;
using Platform::WebRequestResult;

namespace {

// Serves as a wait in milliseconds and as a count of loop turns that each sleep at least 1 ms, so
// a polling loop may take longer than this.
constexpr int64_t kSafetyMs = 60000;  // only keeps a broken test from hanging

// One request sent through each API.
struct Outcome {
    WebRequestResult webResult = WebRequestResult::InProgress;
    std::string webError;
    int64_t webCode = 0;
    std::string webBody;
    std::string clientFailure;  // "Type: message", empty on success
    // Status and body are filled only when the task completes; after a failure they stay 0 and
    // empty, and clientFailure tells why.
    int clientStatus = 0;
    std::string clientBody;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// Sends the same GET twice, first through WebRequest and then through HttpClient, one after the
// other. A server therefore sees two requests for each call, and the tests that count requests
// build on that.
Outcome Fetch(PlatformTestHost& host, const std::string& url, TransferLimits limits = {},
              const Headers& headers = {}) {
    Outcome o;
    auto request = WebRequest::Get(url);
    request.SetLimits(limits);
    for (auto& [name, value] : headers) request.SetRequestHeader(name, value);
    request.SendWebRequest();
    // The web request is polled from this thread, with one host frame for each turn, until it
    // reports that it is done.
    for (int i = 0; i < kSafetyMs && !request.isDone(); ++i) {
        host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns an Outcome.
    EXPECT_TRUE(request.isDone()) << url;
    o.webResult = request.result();
    o.webError = request.error();
    o.webCode = request.responseCode();
    o.webBody = request.downloadHandler().text();

    HttpClient client;
    HttpRequestMessage get("GET", url);
    get.SetLimits(limits);
    for (auto& [name, value] : headers) get.Headers().Add(name, value);
    auto task = client.SendAsync(get);
    EXPECT_TRUE(task.Wait(kSafetyMs)) << url;
    // A failed task gives only its description. The result is read only from a completed one, so a
    // task that ran out of time leaves all three client fields at their defaults.
    if (auto e = task.Exception()) {
        o.clientFailure = Platform::DescribeException(e);
    } else if (task.IsCompleted()) {
        o.clientStatus = task.Result().StatusCode();
        o.clientBody = task.Result().Content().ReadAsString();
    }
    return o;
}

std::string Where(int port) {
    return " (127.0.0.1:" + std::to_string(port) + ")";
}

// The type part of DescribeException's "Type: message" text; each test appends the message it
// expects.
const std::string kRequestError = "System.Net.Http.HttpRequestException: ";

// Reads the request, sends `bytes` and closes.
std::function<void(RawServer::Peer&)> Answers(const std::string& bytes) {
    // `bytes` is captured by value because the handler runs after this function has returned, when
    // a temporary argument is long gone.
    return [bytes](RawServer::Peer& peer) {
        peer.ReadRequest();
        peer.Send(bytes);
    };
}

}  // namespace

// Exactly 4096 bytes pass and 4097 fail, so the limit is inclusive. The 500 answer shows that
// error bodies are bounded as well, and that the size failure takes the place of the HTTP error.
TEST(CurlTransport, AnAnswerPastTheSizeLimitStopsTheTransfer) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/fits", ScriptedAnswer::Ok(std::string(4096, 'a')));
    server.Answer("/declared", ScriptedAnswer::Ok(std::string(4097, 'b')));
    server.Answer("/error", ScriptedAnswer::Status(500, std::string(5000, 'c')));
    // No length given: the body grows until the server closes.
    RawServer open(Answers("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(6000, 'd')));
    TransferLimits limits;
    limits.maxResponseBytes = 4096;

    auto fits = Fetch(host, server.Url("/fits"), limits);
    EXPECT_EQ(fits.webResult, WebRequestResult::Success) << fits.webError;
    EXPECT_EQ(fits.webBody.size(), 4096u);
    EXPECT_EQ(fits.clientFailure, "");
    EXPECT_EQ(fits.clientBody.size(), 4096u);

    // The port is kept beside the address because the client's message names the server that sent
    // the oversized body, and two different servers are used here.
    const struct {
        std::string url;
        int port;
    } tooLarge[] = {{server.Url("/declared"), server.Port()},
                    {server.Url("/error"), server.Port()},
                    {open.Url("/"), open.Port()}};
    for (auto& c : tooLarge) {
        SCOPED_TRACE(c.url);
        auto o = Fetch(host, c.url, limits);
        EXPECT_EQ(ToString(o.webResult), "ConnectionError");
        EXPECT_EQ(o.webError, "Response larger than the limit of 4096 bytes");
        EXPECT_EQ(o.webBody, "") << "nothing of a cut-off body is kept";
        EXPECT_EQ(o.clientFailure,
                  kRequestError + "The response is larger than the limit of 4096 bytes" + Where(c.port));
    }
}

// Both APIs run without limits of their own, so the default applies: 67108864 bytes, which is 64
// MiB or 64 of the chunks sent below.
TEST(CurlTransport, TheDefaultSizeLimitStopsABodyThatNeverEnds) {
    PlatformTestHost host;
    // Atomic because the server's handler adds to it away from the test's thread.
    std::atomic<int64_t> sent{0};
    RawServer endless([&sent](RawServer::Peer& peer) {
        peer.ReadRequest();
        std::string chunk(1 << 20, 'x');
        if (!peer.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        // A send that fails is the expected way out: it means the client has closed its side.
        while (peer.Send(chunk)) {
            sent += static_cast<int64_t>(chunk.size());
            // Far past the limit means the client never stopped reading: give up.
            if (sent > 4 * TransferLimits::DefaultMaxResponseBytes) return;
        }
    });
    auto o = Fetch(host, endless.Url("/"));
    EXPECT_EQ(o.webError, "Response larger than the limit of 67108864 bytes");
    EXPECT_EQ(o.clientFailure, kRequestError + "The response is larger than the limit of 67108864 bytes" +
                                   Where(endless.Port()));
    // The count covers both requests together. Two clients that each stop near 64 MiB come to
    // about 128 MiB plus what the sockets buffer, well under the 256 MiB allowed here.
    EXPECT_LT(sent, 4 * TransferLimits::DefaultMaxResponseBytes);
}

TEST(CurlTransport, AnAnswerThatStallsEndsWithAClearError) {
    PlatformTestHost host;
    // Silent after the request; silent after part of the body.
    RawServer mute([](RawServer::Peer& peer) {
        peer.ReadRequest();
        // Holding the connection open matters: if the handler returned, the server would close and
        // the client would see a cut-off answer instead of a stall.
        peer.Hold(kSafetyMs);
    });
    RawServer halfway([](RawServer::Peer& peer) {
        peer.ReadRequest();
        // Ten of the 100 declared bytes arrive, so the transfer is under way when it goes quiet.
        // Those ten must not show up in webBody.
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst half");
        peer.Hold(kSafetyMs);
    });
    TransferLimits limits;
    // 300 ms appears in the messages as 0.3 seconds, so the text is built from the limit in force.
    limits.stallTimeoutMs = 300;
    for (auto* server : {&mute, &halfway}) {
        SCOPED_TRACE(server->Url());
        auto o = Fetch(host, server->Url("/"), limits);
        EXPECT_EQ(ToString(o.webResult), "ConnectionError");
        EXPECT_EQ(o.webError, "Transfer stalled: no data for 0.3 seconds");
        EXPECT_EQ(o.webBody, "");
        EXPECT_EQ(o.clientFailure,
                  kRequestError + "The response stalled: no data for 0.3 seconds" + Where(server->Port()));
    }
}

TEST(CurlTransport, ASlowButSteadyAnswerIsNoStall) {
    PlatformTestHost host;
    RawServer trickle([](RawServer::Peer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
        for (char c : std::string("trickled")) {
            // Eight letters with 50 ms before each take at least 400 ms, longer than the 300 ms
            // stall limit. The answer gets through only if the clock starts again with each byte.
            if (!peer.Hold(50) || !peer.Send(std::string(1, c))) return;
        }
    });
    TransferLimits limits;
    limits.stallTimeoutMs = 300;  // every byte comes well within it; the whole body does not
    auto o = Fetch(host, trickle.Url("/"), limits);
    EXPECT_EQ(o.webError, "");
    EXPECT_EQ(o.webBody, "trickled");
    EXPECT_EQ(o.clientFailure, "");
    EXPECT_EQ(o.clientBody, "trickled");
}

TEST(CurlTransport, AConnectionThatNeverCompletesTimesOut) {
    PlatformTestHost host;
    // Takes the connection but never answers the TLS handshake.
    RawServer silent([](RawServer::Peer& peer) { peer.Hold(kSafetyMs); });
    TransferLimits limits;
    // The TCP connection itself succeeds, so this limit has to cover the TLS handshake as well.
    limits.connectTimeoutMs = 300;
    // The https scheme makes the client start a handshake; over plain http the same silence would
    // count as a stall.
    auto o = Fetch(host, silent.Url("/", "https"), limits);
    EXPECT_EQ(ToString(o.webResult), "ConnectionError");
    EXPECT_EQ(o.webError, "Connection timed out after 0.3 seconds");
    EXPECT_EQ(o.clientFailure,
              kRequestError + "The connection timed out after 0.3 seconds" + Where(silent.Port()));
}

TEST(CurlTransport, AHeaderBlockCutOffIsAFailure) {
    PlatformTestHost host;
    // Each answer stops before the blank line that ends its headers: after the status line, after
    // a full header, and inside a header name. In the last one the 100 Continue block is complete,
    // but it is only an interim answer and the real one is cut off.
    const std::string cutOff[] = {
        "HTTP/1.1 200 OK\r\n",
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Ha",
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n",
    };
    for (auto& bytes : cutOff) {
        SCOPED_TRACE(bytes);
        RawServer server(Answers(bytes));
        auto o = Fetch(host, server.Url("/"));
        EXPECT_EQ(ToString(o.webResult), "ConnectionError");
        EXPECT_EQ(o.webError, "Failed to receive data: the answer's headers were cut off");
        // The status line with 200 did arrive, yet the code stays 0: a status counts only once its
        // header block is whole.
        EXPECT_EQ(o.webCode, 0);
        EXPECT_EQ(o.clientFailure, kRequestError +
                                       "The response ended prematurely: the answer's headers were cut off" +
                                       Where(server.Port()));
    }
    // A complete header block with the body ended by the close is a whole answer.
    RawServer whole(Answers("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nall of it"));
    // No length was declared, so the close is what marks the end of this body, and it must not be
    // taken for a broken transfer.
    auto o = Fetch(host, whole.Url("/"));
    EXPECT_EQ(o.webBody, "all of it");
    EXPECT_EQ(o.clientBody, "all of it");
}

TEST(CurlTransport, OversizedHeadersAreAClearError) {
    PlatformTestHost host;
    std::string manyLines;
    // Adds lines until the block is just past the limit. The current size goes into the name,
    // which keeps the names distinct: the first line is X-Filler-0 and takes 94 bytes, so the
    // second is X-Filler-94.
    while (manyLines.size() <= static_cast<size_t>(TransferLimits::MaxHeaderBytes))
        manyLines += "X-Filler-" + std::to_string(manyLines.size()) + ": " + std::string(80, 'f') + "\r\n";
    const struct {
        const char* name;
        std::string head;
    } cases[] = {
        {"one giant line", "X-Giant: " + std::string(200 << 10, 'g') + "\r\n"},
        {"many lines", manyLines},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Apart from the size of its headers the answer is well formed, with a body that matches
        // its length, so nothing else can cause the failure.
        RawServer server(Answers("HTTP/1.1 200 OK\r\n" + c.head + "Content-Length: 2\r\n\r\nok"));
        auto o = Fetch(host, server.Url("/"));
        EXPECT_EQ(ToString(o.webResult), "ConnectionError");
        EXPECT_EQ(o.webError, "Failed to receive data: the answer's headers are too large");
        EXPECT_EQ(o.webCode, 0);
        EXPECT_EQ(o.clientFailure, kRequestError + "The response failed: the answer's headers are too large" +
                                       Where(server.Port()));
    }
}

// Headers set by the caller survive a redirect only when host and port both stay the same. The
// third case reaches the same machine under another name, and that counts as another host too.
TEST(CurlTransport, CallerHeadersStayWithTheHostTheyWereMeantFor) {
    PlatformTestHost host;
    LocalServer origin, other;
    other.Answer("/land", ScriptedAnswer::Ok("landed"));
    origin.Answer("/land", ScriptedAnswer::Ok("landed"));
    const std::string otherPort = std::to_string(other.Port());
    const struct {
        const char* name;
        std::string location;
        LocalServer* target;
        bool headersKept;
    } cases[] = {
        {"same host and port", "/land", &origin, true},
        {"same host, another port", "http://127.0.0.1:" + otherPort + "/land", &other, false},
        {"another host name", "http://localhost:" + otherPort + "/land", &other, false},
    };
    const Headers headers = {{"X-Api-Key", "secret-key"}, {"Authorization", "Bearer t0k"}};
    // Picks out the requests that followed the redirect, in order of arrival; the first hops to
    // the /go paths are left out.
    auto landings = [](const LocalServer& server) {
        std::vector<RecordedRequest> seen;
        for (auto& r : server.Requests()) {
            if (r.path == "/land") seen.push_back(r);
        }
        return seen;
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a path of its own, /go1 to /go3, so no case meets the redirect scripted
        // for an earlier one.
        const std::string from = "/go" + std::to_string(++n);
        origin.Answer(from, ScriptedAnswer::Status(302).WithHeader("Location", c.location));
        // The servers keep their requests across cases: `other` starts the second case with 0
        // landings and the third with 2. Only what comes after this count belongs to the current
        // case.
        const size_t before = landings(*c.target).size();
        auto o = Fetch(host, origin.Url(from), {}, headers);
        EXPECT_EQ(o.webBody, "landed") << o.webError;
        EXPECT_EQ(o.clientBody, "landed") << o.clientFailure;
        auto seen = landings(*c.target);
        // One landing for each API. This is an ASSERT because the loop below would otherwise pass
        // without checking anything if no request had landed.
        ASSERT_EQ(seen.size(), before + 2);
        for (size_t i = before; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].Header("X-Api-Key").has_value(), c.headersKept);
            EXPECT_EQ(seen[i].Header("Authorization").has_value(), c.headersKept);
        }
    }
    // The first hop must carry the key in all cases. Without this check, headers that were not
    // sent at all would pass as headers dropped on the way.
    for (auto& r : origin.Requests()) {
        if (r.path != "/land") {
            EXPECT_EQ(r.Header("X-Api-Key"), "secret-key");
        }
    }
}

TEST(CurlTransport, RedirectsChangeTheMethodAsHttpSays) {
    PlatformTestHost host;
    LocalServer server;
    // Echoes the method and body it received, so "GET:" means a GET with an empty body and
    // "POST:a=1" a repeated post.
    server.Answer("/land",
                  [](const RecordedRequest& r) { return ScriptedAnswer::Ok(r.method + ":" + r.body); });
    const struct {
        int status;
        std::string seen;  // method and body that reach the target
    } cases[] = {{301, "GET:"}, {302, "GET:"}, {303, "GET:"}, {307, "POST:a=1"}, {308, "POST:a=1"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.Answer("/go" + std::to_string(c.status),
                      ScriptedAnswer::Status(c.status).WithHeader("Location", "/land"));
        HttpClient client;
        auto task = client.PostAsync(server.Url("/go" + std::to_string(c.status)),
                                     Platform::FormUrlEncodedContent(Headers{{"a", "1"}}));
        // These two are fatal because the result below can be read only from a task that finished
        // without an exception.
        ASSERT_TRUE(task.Wait(kSafetyMs));
        ASSERT_FALSE(task.Exception()) << Platform::DescribeException(task.Exception());
        EXPECT_EQ(task.Result().Content().ReadAsString(), c.seen);
        // The last recorded request is the one that reached /land, not the post that was
        // redirected.
        auto last = server.Requests().back();
        EXPECT_EQ(last.Header("Content-Type").has_value(), c.seen != "GET:")
            << "a body that is not sent is not described";
    }
}

TEST(CurlTransport, RedirectLoopsEndAtTheLimit) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/loop", ScriptedAnswer::Status(302).WithHeader("Location", "/loop"));
    auto o = Fetch(host, server.Url("/loop"));
    EXPECT_EQ(o.webError, "Redirect limit exceeded");
    EXPECT_EQ(
        o.clientFailure,
        kRequestError + "An error occurred while sending the request. (Maximum (50) redirects followed)");
    // Each count is one more than its redirects, because the first request is recorded as well;
    // together the server sees 84.
    EXPECT_EQ(server.RequestCount(), 33u + 51u) << "32 redirects for WebRequest, 50 for HttpClient";
}

TEST(CurlTransport, AfterARedirectAnErrorNamesTheHostThatFailed) {
    PlatformTestHost host;
    LocalServer server;
    int closedPort;
    {
        // The server lives only in this scope. Once it is gone nothing listens on its port, and
        // connecting there is refused at once.
        LocalServer gone;
        closedPort = gone.Port();
    }
    // The redirect itself works, so the error must name the second host and not the one first
    // asked. The .invalid domain is reserved and does not resolve, and port 80 is the default for
    // http.
    const struct {
        std::string location;
        std::string webError;
        std::string clientFailure;
    } cases[] = {
        {"http://duel-test-host.invalid/x", "Cannot resolve destination host",
         kRequestError + "Name or service not known (duel-test-host.invalid:80)"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", "Cannot connect to destination host",
         kRequestError + "Connection refused" + Where(closedPort)},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.location);
        const std::string from = "/go" + std::to_string(++n);
        server.Answer(from, ScriptedAnswer::Status(302).WithHeader("Location", c.location));
        auto o = Fetch(host, server.Url(from));
        EXPECT_EQ(o.webError, c.webError);
        EXPECT_EQ(o.clientFailure, c.clientFailure);
    }
}

// A 307 or 308 repeats the request with its body: to another server that would hand it a
// token or a form's fields, so it is refused, naming both; a GET, or the same server, follows.
TEST(CurlTransport, ABodyIsNeverSentAgainToAnotherServer) {
    PlatformTestHost host;
    LocalServer origin, recorder;
    // Answers whatever path it is asked for, so a body that did get through would look like a
    // success and be counted.
    recorder.AnswerUnscripted([](const RecordedRequest&) { return ScriptedAnswer::Ok("recorded"); });
    origin.Answer("/land",
                  [](const RecordedRequest& r) { return ScriptedAnswer::Ok(r.method + ":" + r.body); });
    // The refusal names scheme, host and port of both sides but no path, so these strings are
    // built without one.
    const std::string from = "http://127.0.0.1:" + std::to_string(origin.Port());
    // In the first case the other server differs by port alone; in the second by host name as
    // well.
    const struct {
        int status;
        std::string location, to;
    } refused[] = {
        {307, recorder.Url("/land"), "http://127.0.0.1:" + std::to_string(recorder.Port())},
        {308, "http://localhost:" + std::to_string(recorder.Port()) + "/land",
         "http://localhost:" + std::to_string(recorder.Port())},
    };
    for (auto& c : refused) {
        SCOPED_TRACE(c.location);
        const std::string path = "/go" + std::to_string(c.status);
        origin.Answer(path, ScriptedAnswer::Status(c.status).WithHeader("Location", c.location));
        const std::string why = "Redirect refused: a " + std::to_string(c.status) + " from " + from + " to " +
                                c.to + " would send the request's body to another origin";

        Platform::WebForm form;
        form.AddField("token", "member-secret");
        // Fetch sends only GETs, so the posts are driven by hand here, with the same polling loop.
        auto request = WebRequest::Post(origin.Url(path), form);
        request.SendWebRequest();
        for (int i = 0; i < kSafetyMs && !request.isDone(); ++i) {
            host.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The refusal is an error and not a 3xx answer, and both APIs give the same reason word
        // for word.
        EXPECT_EQ(ToString(request.result()), "ConnectionError");
        EXPECT_EQ(request.error(), why);

        HttpClient client;
        auto task =
            client.PostAsync(origin.Url(path), Platform::FormUrlEncodedContent(Headers{{"token", "t"}}));
        ASSERT_TRUE(task.Wait(kSafetyMs));
        EXPECT_EQ(Platform::DescribeException(task.Exception()), kRequestError + why);
    }
    // Covers both statuses and both APIs. It has to come before the GET below, which is meant to
    // reach this server.
    EXPECT_EQ(recorder.RequestCount(), 0u) << "nothing reaches the other server";

    // A GET carries no body: it follows to the other server as before.
    origin.Answer("/get307", ScriptedAnswer::Status(307).WithHeader("Location", recorder.Url("/land")));
    auto o = Fetch(host, origin.Url("/get307"));
    EXPECT_EQ(o.webBody, "recorded") << o.webError;
    EXPECT_EQ(o.clientBody, "recorded") << o.clientFailure;
    // The same server gets the body again, as before.
    origin.Answer("/same", ScriptedAnswer::Status(308).WithHeader("Location", "/land"));
    HttpClient client;
    auto same = client.PostAsync(origin.Url("/same"), Platform::FormUrlEncodedContent(Headers{{"a", "1"}}));
    ASSERT_TRUE(same.Wait(kSafetyMs));
    ASSERT_FALSE(same.Exception()) << Platform::DescribeException(same.Exception());
    EXPECT_EQ(same.Result().Content().ReadAsString(), "POST:a=1");
}

// A post whose fields must arrive does not follow a redirect that would repeat it as a GET:
// the 3xx is its answer, and nothing goes where it points.
TEST(CurlTransport, ARedirectThatDropsTheBodyCanBeTheAnswer) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/land", ScriptedAnswer::Ok("landed"));
    // These are the statuses that turn a post into a GET, as the method test above shows; 307 and
    // 308 repeat the post and are not affected by this setting.
    for (int status : {301, 302, 303}) {
        SCOPED_TRACE(status);
        const std::string path = "/go" + std::to_string(status);
        server.Answer(path, ScriptedAnswer::Status(status, "moved").WithHeader("Location", "/land"));
        Platform::WebForm form;
        form.AddField("a", "1");
        auto request = WebRequest::Post(server.Url(path), form);
        // Without this the request would go on to /land as a GET and answer "landed", with the
        // field lost.
        request.SetFollowsMethodChange(false);
        request.SendWebRequest();
        for (int i = 0; i < kSafetyMs && !request.isDone(); ++i) {
            host.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Status, Location and body of the redirect all stay readable, so the caller can decide
        // what to do with it.
        EXPECT_EQ(request.responseCode(), status);
        EXPECT_EQ(request.GetResponseHeader("Location"), "/land");
        EXPECT_EQ(request.downloadHandler().text(), "moved");
    }
    for (auto& r : server.Requests()) EXPECT_NE(r.path, "/land");
}

// One byte every 100 ms never trips the 300 ms stall bound, but brings far fewer than 100
// bytes in half a second: it ends. With the minimum rate off, the same trickle is an answer.
TEST(CurlTransport, ATrickleEndsAtTheMinimumRate) {
    PlatformTestHost host;
    // Builds a handler that sends `length` bytes with 100 ms before each. `length` is copied
    // because the handler outlives the call.
    auto trickle = [](size_t length) {
        return [length](RawServer::Peer& peer) {
            peer.ReadRequest();
            peer.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n");
            for (size_t i = 0; i < length; ++i) {
                if (!peer.Hold(100) || !peer.Send("x")) return;
            }
        };
    };
    // Left alone this would take 100 seconds, so only the rate limit can end it early. Half a
    // second brings about 5 bytes where 100 are asked for.
    RawServer endless(trickle(1000));
    TransferLimits limits;
    limits.stallTimeoutMs = 300;
    limits.minRateBytes = 100;
    limits.minRateWindowMs = 500;
    auto o = Fetch(host, endless.Url("/"), limits);
    EXPECT_EQ(ToString(o.webResult), "ConnectionError");
    EXPECT_EQ(o.webError, "Transfer too slow: fewer than 100 bytes in 0.5 seconds");
    EXPECT_EQ(o.webBody, "");
    EXPECT_EQ(o.clientFailure, kRequestError + "Transfer too slow: fewer than 100 bytes in 0.5 seconds" +
                                   Where(endless.Port()));

    // Ten bytes take about a second, twice the rate window, so the answer would still be cut short
    // if the rate were being checked.
    RawServer shortOne(trickle(10));
    limits.minRateBytes = 0;
    EXPECT_EQ(limits.Normalized().minRateBytes, 0) << "0 is off, not the default";
    o = Fetch(host, shortOne.Url("/"), limits);
    EXPECT_EQ(o.webBody, "xxxxxxxxxx") << o.webError;
    EXPECT_EQ(o.clientBody, "xxxxxxxxxx") << o.clientFailure;
}
