/*
 * Sends GET requests to local test servers over TLS and checks which certificates and protocol
 * versions two clients accept: HttpClient, waited on as a task, and WebRequest, whose outcome
 * appears as the host runs frames. The usual order is host, certificate in the host's temp folder,
 * trusted file, server, then request. The trusted file is set through static calls, so both
 * clients in a test share it and a guard object resets it. Servers count the requests they
 * receive, which proves that a refused handshake let none through.
 */
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "platform/net/WebRequest.h"
#include "tests/support/platform/HttpsServer.h"
#include "tests/support/platform/LocalServer.h"
#include "tests/support/platform/PlatformTestHost.h"

using Platform::HttpClient;
using Platform::HttpResponseMessage;
using Platform::Task;
using Platform::TlsTrust;
using Platform::WebRequest;
using Platform::WebRequestResult;

namespace {

constexpr int64_t kSafetyMs = 20000;  // only keeps a broken test from hanging

// Trusts one file for the test's life; the system's store again afterwards.
struct ScopedCaFile {
    // When SetCaFile throws, this object was never built and its destructor does not run, so the
    // setting stays as that call left it.
    explicit ScopedCaFile(const std::filesystem::path& path) { TlsTrust::SetCaFile(path); }
    // Goes back to the system's store, not to an earlier file, so one guard inside another would
    // end the outer one's trust early.
    ~ScopedCaFile() { TlsTrust::SetCaFile(""); }
};

// The outcome appears only while frames run, so waiting without RunFrames would not end. Each
// round also sleeps at least 1 ms, which gives the transfer at least 20 s before the cap; the
// caller asserts on the returned flag.
bool RunUntilDone(PlatformTestHost& host, const WebRequest& request) {
    for (int i = 0; i < 20000 && !request.isDone(); ++i) {
        host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

// "Type: message" of the failure of a task that must fail.
std::string FailureOf(const Task<HttpResponseMessage>& task) {
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns nothing and cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(task.Wait(kSafetyMs));
    auto e = task.Exception();
    return e ? Platform::DescribeException(e) : "no failure";
}

const std::string kSslFailure =
    "System.Net.Http.HttpRequestException: The SSL connection could not be established.";

}  // namespace

TEST(HttpClient, GetsTheAnswerOverHttpsFromATrustedCertificate) {
    PlatformTestHost host;
    auto cert = TestCertificate::Make(host.TempDir(), "server");
    ScopedCaFile trust(cert.certFile);
    // Both versions from 1.2 up are taken, not only the newest.
    const struct {
        const char* name;
        // Lowest and highest version the server speaks. Giving the same one twice forces the
        // handshake into it, so a pass proves the client takes that version.
        TlsVersions versions;
    } cases[] = {{"TLS 1.2 only", {TLS1_2_VERSION, TLS1_2_VERSION}},
                 {"TLS 1.3 only", {TLS1_3_VERSION, TLS1_3_VERSION}},
                 {"any", {}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpsServer server(cert, "over tls", c.versions);
        HttpClient client;
        auto task = client.GetAsync(server.Url("/ping"));
        ASSERT_TRUE(task.Wait(kSafetyMs));
        ASSERT_FALSE(task.Exception()) << Platform::DescribeException(task.Exception());
        EXPECT_EQ(task.Result().StatusCode(), 200);
        EXPECT_EQ(task.Result().Content().ReadAsString(), "over tls");
        EXPECT_EQ(task.Result().RequestUri(), server.Url("/ping"));
        EXPECT_EQ(server.RequestCount(), 1u);
    }
}

TEST(WebRequest, GetsTheAnswerOverHttpsFromATrustedCertificate) {
    PlatformTestHost host;
    auto cert = TestCertificate::Make(host.TempDir(), "server");
    ScopedCaFile trust(cert.certFile);
    HttpsServer server(cert, "over tls");
    auto request = WebRequest::Get(server.Url("/ping"));
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(host, request));
    EXPECT_EQ(request.result(), WebRequestResult::Success) << request.error();
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.downloadHandler().text(), "over tls");
}

// A certificate the client does not trust, or one trusted but for another name, ends the
// transfer before any request is sent, for both transports.
TEST(HttpClient, RefusesACertificateItDoesNotTrust) {
    PlatformTestHost host;
    auto served = TestCertificate::Make(host.TempDir(), "server");
    auto other = TestCertificate::Make(host.TempDir(), "other");
    // Names only elsewhere.test while the server is reached at 127.0.0.1. With this certificate
    // trusted, the name check is the one left to refuse it.
    auto elsewhere = TestCertificate::Make(host.TempDir(), "elsewhere", "DNS:elsewhere.test");
    const struct {
        const char* name;
        TestCertificate presented;
        std::filesystem::path trusted;  // empty: the system's store
        // Text that must appear in the failure, so a name mismatch cannot pass for a trust
        // failure.
        const char* detail;
    } cases[] = {
        {"self-signed, system store", served, "", "self-signed certificate"},
        {"self-signed, another file trusted", served, other.certFile, "self-signed certificate"},
        {"trusted, issued for another name", elsewhere, elsewhere.certFile, "127.0.0.1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the loop, so each case starts with its own trusted file and the destructor resets
        // it before the next.
        ScopedCaFile trust(c.trusted);
        HttpsServer server(c.presented, "must not arrive");

        HttpClient client;
        auto failure = FailureOf(client.GetAsync(server.Url("/ping")));
        // rfind from position 0 can match only at the very start, giving 0 for the prefix and npos
        // for anything else.
        EXPECT_EQ(failure.rfind(kSslFailure, 0), 0u) << failure;
        EXPECT_NE(failure.find(c.detail), std::string::npos) << failure;

        auto request = WebRequest::Get(server.Url("/ping"));
        request.SendWebRequest();
        ASSERT_TRUE(RunUntilDone(host, request));
        // WebRequest gives one fixed text for each of these causes; the code stays 0 because no
        // HTTP response arrived.
        EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request.error(), "Unable to complete SSL connection");
        EXPECT_EQ(request.responseCode(), 0);
        EXPECT_EQ(request.downloadHandler().text(), "");

        EXPECT_EQ(server.RequestCount(), 0u);
    }
}

TEST(HttpClient, RefusesAServerThatOffersOnlyTls10Or11) {
    PlatformTestHost host;
    auto cert = TestCertificate::Make(host.TempDir(), "server");
    ScopedCaFile trust(cert.certFile);
    HttpsServer server(cert, "must not arrive", {TLS1_VERSION, TLS1_1_VERSION});
    // The refusal only means something when the server really speaks the old versions.
    const std::string spoken = server.Handshake(TLS1_VERSION, TLS1_1_VERSION);
    if (spoken.empty()) GTEST_SKIP() << "the local OpenSSL no longer negotiates TLS 1.0 or 1.1";
    // If this probe got through, the client could connect with a version it accepts and the
    // refusal expected below would not come.
    EXPECT_EQ(server.Handshake(TLS1_2_VERSION, TLS1_3_VERSION), "") << "the server must not speak 1.2";

    HttpClient client;
    auto failure = FailureOf(client.GetAsync(server.Url("/ping")));
    EXPECT_EQ(failure.rfind(kSslFailure, 0), 0u) << failure << " (server speaks " << spoken << ")";
    // The server's alert shows the client never offered an old version; a client that did would
    // instead fail later, on the old handshake's signature, by OpenSSL's own default policy.
    EXPECT_NE(failure.find("protocol version"), std::string::npos) << failure;

    auto request = WebRequest::Get(server.Url("/ping"));
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(host, request));
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "Unable to complete SSL connection");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(TlsTrust, AMissingCaFileIsRefusedAndTheSettingKept) {
    PlatformTestHost host;
    auto cert = TestCertificate::Make(host.TempDir(), "server");
    ScopedCaFile trust(cert.certFile);
    // The path is checked before the setting is replaced: after two throws CaFile still names the
    // first certificate.
    EXPECT_THROW(TlsTrust::SetCaFile(host.TempDir() / "absent.pem"), Platform::ArgumentException);
    EXPECT_THROW(TlsTrust::SetCaFile(host.TempDir()), Platform::ArgumentException) << "a folder";
    EXPECT_EQ(TlsTrust::CaFile(), cert.certFile.string());
    TlsTrust::SetCaFile("");
    EXPECT_EQ(TlsTrust::CaFile(), "");
}

// Leaving https for plain http, the caller's own headers stay behind; moving up from http to
// https on the same host, they go along.
TEST(HttpClient, CallerHeadersNeverFollowARedirectDownToPlainHttp) {
    PlatformTestHost host;
    auto cert = TestCertificate::Make(host.TempDir(), "server");
    ScopedCaFile trust(cert.certFile);
    HttpsServer secure(cert, "secure answer");
    LocalServer plain;
    plain.Answer("/land", ScriptedAnswer::Ok("plain answer"));
    plain.Answer("/up", ScriptedAnswer::Status(302).WithHeader("Location", secure.Url("/land")));
    secure.Redirect("/down", plain.Url("/land"));

    HttpClient client;
    // The body, or the failure, of a GET that carries the key.
    auto getWithKey = [&client](const std::string& url) -> std::string {
        Platform::HttpRequestMessage get("GET", url);
        get.Headers().Add("X-Api-Key", "secret-key");
        auto task = client.SendAsync(get);
        if (!task.Wait(kSafetyMs)) return "no answer";
        if (auto e = task.Exception()) return Platform::DescribeException(e);
        return task.Result().Content().ReadAsString();
    };
    // The plain body proves the redirect was followed, so the header check below looks at requests
    // that were really made.
    EXPECT_EQ(getWithKey(secure.Url("/down")), "plain answer");

    auto request = WebRequest::Get(secure.Url("/down"));
    request.SetRequestHeader("X-Api-Key", "secret-key");
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(host, request));
    EXPECT_EQ(request.downloadHandler().text(), "plain answer") << request.error();

    // Taken before the /up request, which rightly brings the key to this server and would fail the
    // loop. The two entries are the /land hops, one from HttpClient and one from WebRequest.
    auto seen = plain.Requests();
    ASSERT_EQ(seen.size(), 2u);
    for (auto& r : seen) EXPECT_FALSE(r.Header("X-Api-Key").has_value()) << "sent in clear";

    EXPECT_EQ(getWithKey(plain.Url("/up")), "secure answer");
    EXPECT_EQ(secure.LastHeader("X-Api-Key"), "secret-key");
}
