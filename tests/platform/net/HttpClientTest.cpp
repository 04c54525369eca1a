/*
 * Drives HttpClient against a scripted local server, checking the headers and bodies that leave,
 * the parts of the response that come back, and the text of each failure. A send gives a task:
 * Finish waits for one that should succeed and FailureOf for one that should fail, and neither
 * waits without a bound. What went over the wire is read afterwards from the server's recorded
 * requests. Header validation and form encoding are tested directly, with no server.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpStatus.h"
#include "tests/support/platform/LocalServer.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::HttpClient;
using Platform::HttpRequestMessage;
using Platform::HttpResponseMessage;
using Platform::Task;

namespace {

constexpr int64_t kSafetyMs = 20000;  // only keeps a broken test from hanging

HttpResponseMessage Finish(const Task<HttpResponseMessage>& task) {
    // EXPECT cannot leave the function, so after a timeout the test is marked as failed and the
    // result is still read.
    EXPECT_TRUE(task.Wait(kSafetyMs));
    return task.Result();
}

// The failure of a task that must fail, as "Type: message".
std::string FailureOf(const Task<HttpResponseMessage>& task) {
    EXPECT_TRUE(task.Wait(kSafetyMs));
    auto e = task.Exception();
    // A send that unexpectedly succeeds gives "no failure", which matches none of the expected
    // texts and shows up plainly in the test's output.
    return e ? Platform::DescribeException(e) : "no failure";
}

}  // namespace

TEST(HttpClient, SendsHeadersAndReadsStatusReasonAndEntityTag) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/settings.json", ScriptedAnswer::Status(304)
                                        .WithHeader("ETag", "W/\"abc-1\"")
                                        .WithHeader("Cache-Control", "max-age=60"));
    HttpClient client;
    client.DefaultRequestHeaders().Add("X-App", "duel");
    // Setting this to false means that no Connection header is sent at all, as checked below; true
    // sends "close".
    client.DefaultRequestHeaders().SetConnectionClose(false);
    HttpRequestMessage get("GET", server.Url("/settings.json"));
    get.Headers().SetAuthorization("Bearer", "t0k");
    get.Headers().AddAccept("application/json");
    get.Headers().AddAccept("application/json");
    // An empty value is accepted and is not the same as a missing header: the server must see the
    // name with nothing after it.
    EXPECT_TRUE(get.Headers().TryAddWithoutValidation("If-None-Match", ""));
    auto response = Finish(client.SendAsync(get));

    EXPECT_EQ(response.StatusCode(), 304);
    EXPECT_EQ(response.ReasonPhrase(), "Not Modified");
    EXPECT_EQ(Platform::HttpStatus::Name(response.StatusCode()), "NotModified");
    // The tag keeps its weak marker and its quotes, so it can go back in If-None-Match as it came.
    EXPECT_EQ(response.Headers().ETag(), "W/\"abc-1\"") << "read raw";
    // Asked for in lower case although the server wrote Cache-Control: names are matched without
    // regard to case.
    EXPECT_EQ(response.Headers().Get("cache-control"), "max-age=60");
    // Success means 200 to 299, so a 304 does not count although nothing went wrong.
    EXPECT_FALSE(response.IsSuccessStatusCode());

    auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.Header("X-App"), "duel");
    EXPECT_EQ(seen.Header("Authorization"), "Bearer t0k");
    EXPECT_EQ(seen.HeaderCount("Accept"), 2u) << "a media type added twice is sent twice";
    EXPECT_EQ(seen.Header("If-None-Match"), "") << "sent, with an empty value";
    // A plain GET adds none of these three headers by itself.
    EXPECT_FALSE(seen.Header("Connection").has_value());
    EXPECT_FALSE(seen.Header("Expect").has_value());
    EXPECT_FALSE(seen.Header("Content-Type").has_value());
}

TEST(HttpClient, ValidatesHeadersBeforeAnythingIsSent) {
    Platform::HttpRequestHeaders headers;
    // With the line break let through, the rest of the value would go out as a header line of its
    // own. Add throws for this; TryAddWithoutValidation returns false instead.
    EXPECT_THROW(headers.Add("X-A", "1\r\nX-Injected: yes"), Platform::FormatException);
    // A space is not allowed in a header name, and neither is an empty name below.
    EXPECT_THROW(headers.Add("X A", "1"), Platform::FormatException);
    EXPECT_THROW(headers.Add("", "1"), Platform::FormatException);
    EXPECT_FALSE(headers.TryAddWithoutValidation("X-B", "1\nX-Injected: yes"));
    EXPECT_FALSE(headers.TryAddWithoutValidation("X-B\r\nX", "1"));
    // Skipping validation lets a badly formed tag through, but the two cases above show that line
    // breaks are still refused.
    EXPECT_TRUE(headers.TryAddWithoutValidation("If-None-Match", "not \"a\" tag,,"));
    // The rejected Add left nothing behind, so asking for the values of that name throws as for
    // one that was not set.
    EXPECT_FALSE(headers.Contains("X-A"));
    EXPECT_THROW(headers.GetValues("X-A"), Platform::InvalidOperationException);
}

TEST(HttpClient, PostsJsonTextAndFormBodies) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/publish", ScriptedAnswer::Ok("{}").WithContentType("application/json"));
    server.Answer("/token", ScriptedAnswer::Ok("{\"access_token\":\"a\"}"));
    HttpClient client;
    HttpRequestMessage post("POST", server.Url("/publish"));
    post.Headers().AddAccept("application/json");
    // StringContent labels its text as text/plain in UTF-8 whatever it holds, so this JSON goes
    // out under that type.
    post.SetContent(Platform::StringContent("{\"messages\":[{\"attributes\":{\"name\":\"é\"}}]}"));
    auto published = Finish(client.SendAsync(post));
    EXPECT_EQ(published.StatusCode(), 200);
    EXPECT_EQ(published.Content().ContentType(), "application/json");

    auto token = Finish(client.PostAsync(server.Url("/token"),
                                         Platform::FormUrlEncodedContent({
                                             {"grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"},
                                             {"assertion", "a.b+c/d="},
                                         })));
    EXPECT_EQ(token.Content().ReadAsString(), "{\"access_token\":\"a\"}");

    auto requests = server.Requests();
    // Fatal, because the lines below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(requests[0].Header("Accept"), "application/json");
    EXPECT_EQ(requests[0].body, "{\"messages\":[{\"attributes\":{\"name\":\"é\"}}]}");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    // The form is compared after decoding. The "+" in "a.b+c/d=" is the telling part: sent
    // unescaped, it would come back as a space.
    EXPECT_EQ(requests[1].form,
              (std::vector<std::pair<std::string, std::string>>{
                  {"grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"}, {"assertion", "a.b+c/d="}}));
}

TEST(HttpClient, AnErrorStatusIsANormalResponse) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/boom", ScriptedAnswer::Status(500, "server broke"));
    HttpClient client;
    // The task itself succeeds: a 500 is an answer, and only EnsureSuccessStatusCode turns it into
    // an exception.
    auto response = Finish(client.GetAsync(server.Url("/boom")));
    EXPECT_EQ(response.StatusCode(), 500);
    EXPECT_EQ(response.ReasonPhrase(), "Internal Server Error");
    EXPECT_EQ(response.Content().ReadAsString(), "server broke");
    try {
        response.EnsureSuccessStatusCode();
        // Reached only if nothing was thrown, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const Platform::HttpRequestException& e) {
        EXPECT_STREQ(e.what(),
                     "Response status code does not indicate success: 500 (Internal Server Error).");
    }
}

TEST(HttpClient, ReusesConnectionsUnlessAskedToClose) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/a", ScriptedAnswer::Ok("a"));
    HttpClient client;
    // The first send has finished before the second starts, so its connection is idle and can be
    // taken again.
    Finish(client.GetAsync(server.Url("/a")));
    Finish(client.GetAsync(server.Url("/a")));
    HttpClient closing;
    closing.DefaultRequestHeaders().SetConnectionClose(true);
    Finish(closing.GetAsync(server.Url("/a")));
    Finish(closing.GetAsync(server.Url("/a")));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The server numbers its connections: requests 0 and 1 share one, while 2 and 3, sent with
    // "close", each have their own.
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_EQ(requests[2].Header("Connection"), "close");
    EXPECT_NE(requests[2].connection, requests[3].connection);
}

TEST(HttpClient, FollowsRedirects) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/old", ScriptedAnswer::Status(302).WithHeader("Location", "/new"));
    server.Answer("/new", ScriptedAnswer::Ok("moved here"));
    HttpClient client;
    auto response = Finish(client.GetAsync(server.Url("/old")));
    EXPECT_EQ(response.StatusCode(), 200);
    EXPECT_EQ(response.Content().ReadAsString(), "moved here");
    // The response carries the address that finally answered, not the one that was asked for.
    EXPECT_EQ(response.RequestUri(), server.Url("/new"));
}

TEST(HttpClient, TransportFailuresTimeOutsAndBadAddressesFailTheTask) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/drop", ScriptedAnswer::Dropped());
    server.Answer("/slow", ScriptedAnswer::Ok().WithDelay(10000));
    // In milliseconds, so 100 seconds. A timeout of 0 is rejected rather than read as no limit.
    EXPECT_EQ(HttpClient().Timeout(), 100000) << "bounded by default";
    HttpClient client;
    EXPECT_THROW(client.SetTimeout(0), Platform::ArgumentOutOfRangeException);
    HttpClient quick;
    // Far below the 10 second delay of /slow, so the timeout must win; it appears in the message
    // as 0.5 seconds.
    quick.SetTimeout(500);

    // rfind from position 0 can match only at the start, so this pins how the message begins and
    // leaves the rest open.
    EXPECT_EQ(FailureOf(client.GetAsync(server.Url("/drop")))
                  .rfind("System.Net.Http.HttpRequestException: The response ended prematurely.", 0),
              0u);
    EXPECT_EQ(FailureOf(quick.GetAsync(server.Url("/slow"))),
              "System.Threading.Tasks.TaskCanceledException: The request was canceled due to the configured "
              "HttpClient.Timeout of 0.5 seconds elapsing.");
    EXPECT_EQ(FailureOf(client.GetAsync("http://duel-test-host.invalid/x")),
              "System.Net.Http.HttpRequestException: Name or service not known (duel-test-host.invalid:80)");
    // The two addresses that follow, one relative and one with another scheme, must fail before
    // any request leaves; the count proves it.
    const size_t before = server.RequestCount();
    EXPECT_EQ(FailureOf(client.GetAsync("settings.json")),
              "System.UriFormatException: Invalid URI: The format of the URI could not be determined.");
    EXPECT_EQ(FailureOf(client.GetAsync("file:///etc/hostname")),
              "System.UriFormatException: Only 'http' and 'https' schemes are allowed.");
    EXPECT_EQ(server.RequestCount(), before);
}

TEST(HttpClient, CancellingTheTokenEndsTheSend) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/slow", ScriptedAnswer::Ok().WithDelay(10000));
    HttpClient client;
    Platform::CancellationTokenSource cts;
    auto task = client.GetAsync(server.Url("/slow"), cts.Token());
    // Waits until the server has seen the request, so that the cancel hits a send under way and
    // not one that has yet to start.
    for (int i = 0; i < 20000 && server.RequestCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cts.Cancel();
    // The exception type is the same as for a timeout; only the message tells the two apart.
    EXPECT_EQ(FailureOf(task), "System.Threading.Tasks.TaskCanceledException: A task was canceled.");
    EXPECT_TRUE(task.IsCanceled());
}

TEST(HttpClient, AwaitedOnTheMainThreadResumesThere) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/x", ScriptedAnswer::Ok("x"));
    HttpClient client;
    std::thread::id resumed;
    // The lambda captures nothing and takes all it needs as parameters. A coroutine does not keep
    // its lambda alive, so captures would dangle after the first suspension. `url` is taken by
    // value because the argument is a temporary.
    auto task = [](HttpClient& c, std::string url, std::thread::id& where) -> Task<std::string> {
        auto r = co_await c.GetAsync(url);
        where = std::this_thread::get_id();
        co_return r.Content().ReadAsString();
    }(client, server.Url("/x"), resumed);
    // This thread is blocked in Wait while the send is pending, so the check on `resumed` holds
    // only if Wait lets the continuation run here.
    ASSERT_TRUE(task.Wait(kSafetyMs));
    EXPECT_EQ(task.Result(), "x");
    EXPECT_EQ(resumed, std::this_thread::get_id());
}

TEST(FormEncoding, EscapesTextAndKeepsPartNamesOnTheirLine) {
    // The "é" becomes its two UTF-8 bytes, %C3%A9, a space becomes "+", and "~" stays as it is.
    EXPECT_EQ(Platform::FormEncoding::Escape("a b&c=d/é~"), "a+b%26c%3Dd%2F%C3%A9~");
    auto body =
        Platform::FormEncoding::Multipart({{"evil\"\r\nX-Injected: 1", "data", std::string("a\"b\r\n.txt"),
                                            std::string("text/plain\r\nX-Other: 2")}},
                                          "BOUNDARY");
    // Quotes and line breaks in the part's name and file name are percent-escaped, so they cannot
    // end the quoted string or the line. In the content type the line break is dropped instead,
    // which joins the two pieces into one.
    EXPECT_EQ(body,
              "--BOUNDARY\r\n"
              "Content-Disposition: form-data; name=\"evil%22%0D%0AX-Injected: 1\"; "
              "filename=\"a%22b%0D%0A.txt\"\r\n"
              "Content-Type: text/plainX-Other: 2\r\n"
              "\r\n"
              "data\r\n"
              "--BOUNDARY--\r\n");
}

TEST(HttpClient, LimitsComeFromTheRequestOrElseTheClient) {
    PlatformTestHost host;
    LocalServer server;
    server.Answer("/twenty", ScriptedAnswer::Ok(std::string(20, 't')));
    HttpClient client;
    Platform::TransferLimits small;
    small.maxResponseBytes = 10;
    // These limits apply to each request that brings none of its own: 20 bytes then fail against
    // 10. Fields left alone, such as the stall timeout, keep their defaults.
    client.SetLimits(small);
    EXPECT_EQ(client.Limits().maxResponseBytes, 10);
    EXPECT_EQ(client.Limits().stallTimeoutMs, Platform::TransferLimits::DefaultStallTimeoutMs);

    EXPECT_EQ(FailureOf(client.GetAsync(server.Url("/twenty"))),
              "System.Net.Http.HttpRequestException: The response is larger than the limit of 10 bytes "
              "(127.0.0.1:" +
                  std::to_string(server.Port()) + ")");
    // A HEAD answer declares the length of a body it does not carry.
    EXPECT_EQ(Finish(client.SendAsync(HttpRequestMessage("HEAD", server.Url("/twenty")))).StatusCode(), 200);
    HttpRequestMessage own("GET", server.Url("/twenty"));
    own.SetLimits({});  // the defaults, in place of the client's
    EXPECT_EQ(Finish(client.SendAsync(own)).Content().ReadAsString(), std::string(20, 't'));

    // Zero and negative values count as not set, and the request hands back the defaults in their
    // place.
    Platform::TransferLimits unset{0, -1, 0};
    own.SetLimits(unset);
    EXPECT_EQ(own.Limits()->maxResponseBytes, Platform::TransferLimits::DefaultMaxResponseBytes);
    EXPECT_EQ(own.Limits()->connectTimeoutMs, Platform::TransferLimits::DefaultConnectTimeoutMs);
}
