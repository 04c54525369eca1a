/*
 * Runs the HTTP helper's posts, GETs and downloads, and the file parts a post can carry, against
 * scripted servers. A networking test makes a TestHost, scripts a route's answer and only then
 * starts the request, which hands back a promise. Settle runs the host's frames until that promise
 * leaves the pending state. After that the test checks both ends: the value or rejection text the
 * caller gets, and the request the backend recorded. The routines behind the promises go through
 * the static MainThreadExecutor, so the test that stops or resets it does so at chosen points
 * between frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "platform/core/MainThread.h"
#include "services/http/WebRequest.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Request;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObject;
using Pelnor::Libs::JSON::JSONObjectPtr;
using Pelnor::Tools::Runtime::MainThreadExecutor;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Member order in the text matters: the form tests compare the fields sent as an ordered list of
// pairs.
JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}

// Resolved and rejected both count as settled, so a true result says nothing about success:
// callers check IsResolved or the rejection text next. The wait has to run frames, because a
// routine moves on only as the host steps. The time-out is in milliseconds, unlike the seconds
// PostRequest takes.
template <class T>
bool Settle(TestHost& host, const Platform::Promise<T>& promise, int timeoutMs = 10000) {
    return RunFramesUntil(
        host, [&] { return !promise.IsPending(); }, timeoutMs);
}

// A null node becomes "(none)", so a comparison with the expected JSON fails with readable text
// where ToString would dereference null.
std::string Text(const JSONNodePtr& node) {
    return node == nullptr ? "(none)" : node->ToString();
}

}  // namespace

// Strings go out bare, while numbers, booleans, objects and arrays go out as their JSON text: the
// member c arrives as the string {"d":true}.
TEST(KernixWebRequest, PostsOneFieldPerMemberInOrderWithItsTextForm) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/form", BackendAnswer::Success(R"({"ok":true})"));
    auto promise = WebRequest::PostRequest(
        backend.Url("api", "/form"), Object(R"({"a":"x y&z","b":2,"c":{"d":true},"e":false,"f":[1,"s"]})"));
    ASSERT_TRUE(Settle(host, promise));
    ASSERT_TRUE(promise.IsResolved()) << MessageOf(RejectionOf(promise));
    JSONNodePtr answer;
    // The promise has already settled, so the callback runs within Then and answer can be read on
    // the next line.
    promise.Then([&](const JSONNodePtr& n) { answer = n; });
    // The backend puts the scripted payload under data in its envelope, and the post resolves with
    // the whole envelope, not just the payload.
    EXPECT_EQ(Text(answer), R"({"status":1,"data":{"ok":true},"errors":[]})");

    auto sent = backend.Requests("/form").at(0);
    EXPECT_EQ(sent.slug, "api");
    EXPECT_EQ(sent.raw.method, "POST");
    EXPECT_EQ(sent.raw.Header("Content-Type"), "application/x-www-form-urlencoded");
    // The recorded form holds decoded values. That "x y&z" comes back as one field shows its space
    // and ampersand were escaped on the wire; a bare ampersand would have split it in two.
    EXPECT_EQ(
        sent.raw.form,
        (Fields{{"a", "x y&z"}, {"b", "2"}, {"c", R"({"d":true})"}, {"e", "false"}, {"f", R"([1,"s"])"}}));
}

TEST(KernixWebRequest, AnAbsentOrEmptyObjectSendsFillEqualsEmpty) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/ping", BackendAnswer::Success());
    auto none = WebRequest::PostRequest(backend.Url("", "/ping"));
    // Held in a variable because PostRequest changes the object it is given, which the last check
    // reads back.
    JSONObjectPtr empty(std::make_shared<JSONObject>());
    auto emptied = WebRequest::PostRequest(backend.Url("", "/ping"), empty);
    ASSERT_TRUE(Settle(host, none));
    ASSERT_TRUE(Settle(host, emptied));
    auto sent = backend.Requests("/ping");
    ASSERT_EQ(sent.size(), 2u);
    // Both posts must carry the same single field, so it doesn't matter which of the two arrived
    // first.
    for (auto& r : sent) EXPECT_EQ(r.raw.form, (Fields{{"Fill", "Empty"}}));
    EXPECT_EQ(empty->ToString(), R"({"Fill":"Empty"})") << "the caller's empty object gets the member";
}

TEST(KernixWebRequest, AFilePartMakesTheFormMultipartWithItsContentType) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/upload", BackendAnswer::Success());
    auto report = std::make_shared<FormFile>(FormFile::ByteArray{'{', '}'}, "report.json");
    auto binary = std::make_shared<FormFile>(FormFile::ByteArray{0, 1, 2}, "data.bin");
    // With no type given, it comes from the name's extension: .json maps to text/json, and .bin
    // has no mapping, which leaves the type empty.
    EXPECT_EQ(report->MimeType(), "text/json");
    EXPECT_EQ(binary->MimeType(), std::nullopt);
    auto first =
        WebRequest::PostRequest(backend.Url("o.a", "/upload"), Object(R"({"id":"7"})"), 5000, report);
    // The first upload has to settle before the second starts, so that sent[0] and sent[1] below
    // are known to be the report and the binary.
    ASSERT_TRUE(Settle(host, first));
    auto second = WebRequest::PostRequest(backend.Url("o.a", "/upload"), nullptr, 5000, binary);
    ASSERT_TRUE(Settle(host, second));
    auto sent = backend.Requests("/upload");
    ASSERT_EQ(sent.size(), 2u);
    // rfind with position 0 is a prefix test; the boundary that follows is left out of the
    // comparison.
    EXPECT_EQ(sent[0].raw.Header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    // Two parts are the file and the id field. The field is also listed in raw.form, where the
    // file part does not appear.
    ASSERT_EQ(sent[0].raw.parts.size(), 2u);
    EXPECT_EQ(sent[0].raw.parts[0].name, "file") << "the file part goes first";
    EXPECT_EQ(sent[0].raw.parts[0].fileName, "report.json");
    EXPECT_EQ(sent[0].raw.parts[0].contentType, "text/json");
    EXPECT_EQ(sent[0].raw.parts[0].content, "{}");
    EXPECT_EQ(sent[0].raw.form, (Fields{{"id", "7"}}));
    ASSERT_EQ(sent[1].raw.parts.size(), 2u);
    EXPECT_EQ(sent[1].raw.parts[0].fileName, "data.bin");
    // The length is spelled out because the content starts with a zero byte; built from the bare
    // literal, the string would be empty.
    EXPECT_EQ(sent[1].raw.parts[0].content, std::string("\0\1\2", 3));
    // A null object gets the filler field even when a file is attached, which is why this request
    // has two parts as well.
    EXPECT_EQ(sent[1].raw.form, (Fields{{"Fill", "Empty"}}));
}

TEST(KernixWebRequest, AFileThatCannotBeReadRejectsWithoutSending) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/upload", BackendAnswer::Success());
    // A std::string argument is taken as a path. Construction succeeds for a path that can't be
    // read: the name still comes from its last component, and the failure shows only as absent
    // bytes.
    auto missing = std::make_shared<FormFile>(std::string("/nonexistent/dir/shot.png"));
    EXPECT_EQ(missing->Name(), "shot.png");
    EXPECT_EQ(missing->Bytes(), std::nullopt);
    auto promise = WebRequest::PostRequest(backend.Url("", "/upload"), nullptr, 5000, missing);
    ASSERT_TRUE(Settle(host, promise));
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(promise)),
              "The file to send could not be read: /nonexistent/dir/shot.png");
    // The extra frames give a request sent by mistake time to reach the backend. Requests()
    // without a route covers every route.
    host.RunFrames(3);
    EXPECT_TRUE(backend.Requests().empty());
}

// The same 500 answer is read in two ways: the post rejects with the status line and drops the
// body, while the GET resolves with the parsed body. A caller of GetRequest therefore can't take a
// resolved promise as an HTTP success.
TEST(KernixWebRequest, HttpErrorsRejectAPostButNotAGet) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/broken", BackendAnswer::HttpError(500, R"({"reason":"db"})"));
    auto post = WebRequest::PostRequest(backend.Url("", "/broken"));
    auto get = WebRequest::GetRequest(backend.Url("", "/broken"));
    ASSERT_TRUE(Settle(host, post));
    ASSERT_TRUE(Settle(host, get));
    EXPECT_EQ(MessageOf(RejectionOf(post)), "HTTP/1.1 500 Internal Server Error");
    ASSERT_TRUE(get.IsResolved());
    get.Then([](const JSONNodePtr& n) { EXPECT_EQ(Text(n), R"({"reason":"db"})"); });
}

TEST(KernixWebRequest, TransportFailuresRejectWithThePlatformText) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/drop", BackendAnswer::Dropped());
    // The .invalid top-level domain is reserved and never resolves, so this fails at name look-up
    // without depending on any real host.
    auto unresolved = WebRequest::PostRequest("http://backend.invalid/api/custom_user_data/get");
    auto dropped = WebRequest::PostRequest(backend.Url("", "/drop"));
    auto unresolvedGet = WebRequest::GetRequest("http://backend.invalid/x");
    ASSERT_TRUE(Settle(host, unresolved));
    ASSERT_TRUE(Settle(host, dropped));
    ASSERT_TRUE(Settle(host, unresolvedGet));
    EXPECT_EQ(MessageOf(RejectionOf(unresolved)), "Cannot resolve destination host");
    EXPECT_EQ(MessageOf(RejectionOf(unresolvedGet)), "Cannot resolve destination host");
    EXPECT_TRUE(dropped.IsRejected());
    // Only the presence of a message is required for a dropped connection; its wording is not
    // fixed here, unlike the look-up failure's.
    EXPECT_FALSE(MessageOf(RejectionOf(dropped)).empty());
}

TEST(KernixWebRequest, ASilentServerFailsWithinTheRequestTimeOut) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/stall", BackendAnswer::Stalled());
    auto started = std::chrono::steady_clock::now();
    auto promise = WebRequest::PostRequest(backend.Url("", "/stall"), nullptr, 1);  // seconds
    // The wait of 15 s is longer than the 10 s limit checked next, so a request that ends late,
    // say after 12 s, fails on the measured time and not as one that never settled.
    ASSERT_TRUE(Settle(host, promise, 15000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(MessageOf(RejectionOf(promise)), "Request timeout");
}

TEST(KernixWebRequest, StartedFromAWorkerItSettlesOnTheMainThread) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/ping", BackendAnswer::Success());
    Platform::Promise<JSONNodePtr> promise;
    // The join makes the worker's assignment to promise complete and visible before this thread
    // touches it. Only the start happens on the worker; the frames run here.
    std::thread([&] { promise = WebRequest::PostRequest(backend.Url("", "/ping")); }).join();
    std::atomic<bool> onMain{false};
    // Waiting on the promise that Then returns, not on the original, guarantees the callback has
    // run before onMain is read.
    auto seen = promise.Then([&](const JSONNodePtr&) { onMain = Platform::MainThread::IsMain(); });
    ASSERT_TRUE(Settle(host, seen));
    EXPECT_TRUE(seen.IsResolved());
    EXPECT_TRUE(onMain);
}

TEST(KernixWebRequest, ABodyThatIsNotJsonResolvesWithNoNode) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/html", BackendAnswer::NotJson());
    auto promise = WebRequest::PostRequest(backend.Url("", "/html"));
    ASSERT_TRUE(Settle(host, promise));
    // Needed before the Then below: on a rejected promise that callback would not run, and its
    // check would be skipped silently.
    ASSERT_TRUE(promise.IsResolved());
    promise.Then([](const JSONNodePtr& n) { EXPECT_EQ(n, nullptr); });
}

// A routine can end without an answer in three ways: stopped while it waits, dropped from the
// queue before it starts, or refused because no game runs. Each must reject its promise, or a
// caller waiting on it would hang.
TEST(KernixWebRequest, EveryPromiseSettlesWhenItsRoutineIsStoppedOrCannotStart) {
    {
        TestHost host;
        FakeBackend backend;
        backend.Answer("/stall", BackendAnswer::Stalled());
        auto stalled = WebRequest::PostRequest(backend.Url("", "/stall"));
        // Waits until the backend has seen the request, so the stop hits a routine that is already
        // waiting for its answer and not one still in the queue.
        ASSERT_TRUE(RunFramesUntil(host, [&] { return backend.Requests().size() == 1; }));
        EXPECT_TRUE(stalled.IsPending());
        MainThreadExecutor::StopAllRoutine();
        host.RunFrames(1);  // a stopped routine is let go at its next step
        EXPECT_TRUE(stalled.IsRejected());
        EXPECT_EQ(
            MessageOf(RejectionOf(stalled)),
            "The web request ended before an answer arrived: its routine was stopped or could not start.");

        // No frame runs between this post and the reset, so the routine is still queued when the
        // queue is dropped.
        auto queued = WebRequest::PostRequest(backend.Url("", "/stall"));
        MainThreadExecutor::ResetForTests();  // the dispatcher's queue is dropped before the routine starts
        EXPECT_TRUE(queued.IsRejected());
    }
    // No game running: the dispatcher cannot start the routine at all.
    MainThreadExecutor::ResetForTests();
    // The host went away with the inner scope. The rejection is checked with no frame in between,
    // so it must come from the call itself.
    auto orphan = WebRequest::PostRequest("http://127.0.0.1:9/never");
    EXPECT_TRUE(orphan.IsRejected());
}

TEST(KernixWebRequest, NeverLogsFormValuesOrSecretHeaders) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/public/member/login", BackendAnswer::Error(600, "Wrong password"));
    // The capture has to begin before the requests do, or lines logged as they start would be
    // missed.
    LogCapture log;
    auto ok = WebRequest::PostRequest(backend.Url("api", "/public/member/login"),
                                      Object(R"({"mail":"ann@example.test","password":"hunter2-secret"})"));
    // One post is answered with an error and the other fails in transport, so the log lines of
    // both outcomes are searched for the secrets.
    auto failed = WebRequest::PostRequest("http://backend.invalid/api/public/member/login",
                                          Object(R"({"token":"tok-secret","password":"hunter2-secret"})"));
    ASSERT_TRUE(Settle(host, ok));
    ASSERT_TRUE(Settle(host, failed));
    for (auto& [line, kind] : log.Take()) {
        EXPECT_EQ(line.find("hunter2-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("tok-secret"), std::string::npos) << line;
    }
    // Shows the password really was sent; otherwise its absence from the log would prove nothing.
    EXPECT_EQ(backend.Requests().at(0).Field("password"), "hunter2-secret");
}

TEST(KernixWebRequest, DownloadsTextAndJson) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/file.txt", ScriptedAnswer::Ok("plain words"));
    backend.Answer("/doc.json", ScriptedAnswer::Ok(R"({"v":2})"));
    backend.Answer("/list.json", ScriptedAnswer::Ok("[1,2]"));
    backend.Answer("/page", BackendAnswer::NotJson());
    auto text = WebRequest::DownloadTextFile(backend.Url("", "/file.txt"));
    // No answer is scripted for this route, so the backend replies 404, which a text download
    // turns into a rejection.
    auto missing = WebRequest::DownloadTextFile(backend.Url("", "/none"));
    auto doc = WebRequest::DownloadJSON(backend.Url("", "/doc.json"));
    auto list = WebRequest::DownloadJSON(backend.Url("", "/list.json"));
    auto page = WebRequest::DownloadJSON(backend.Url("", "/page"));
    // These three share one promise type and can go through a loop; the text downloads have
    // another and are settled separately.
    for (auto* p : {&doc, &list, &page}) ASSERT_TRUE(Settle(host, *p));
    ASSERT_TRUE(Settle(host, text));
    ASSERT_TRUE(Settle(host, missing));
    text.Then([](const std::string& t) { EXPECT_EQ(t, "plain words"); });
    EXPECT_EQ(MessageOf(RejectionOf(missing)), "HTTP/1.1 404 Not Found");
    doc.Then([](const JSONObjectPtr& o) { EXPECT_EQ(Text(o), R"({"v":2})"); });
    ASSERT_TRUE(list.IsResolved());
    // A JSON array resolves with null, whereas a page that isn't JSON rejects, so callers of
    // DownloadJSON must handle both.
    list.Then([](const JSONObjectPtr& o) { EXPECT_EQ(o, nullptr) << "JSON, but not an object"; });
    EXPECT_EQ(MessageOf(RejectionOf(page)), "Can't parse content at url : " + backend.Url("", "/page"));
}

// The separator depends on the URL: "?" when it has no query, "&" after an existing x=0, and
// nothing more when it already ends in "?". An empty object still leaves a bare "?" at the end.
TEST(KernixWebRequest, BuildQueryStringPercentEncodesNamesAndValues) {
    const struct {
        const char* url;
        const char* members;
        const char* expected;
    } cases[] = {
        {"https://h.test/p", R"({"a":"1","b":"2"})", "https://h.test/p?a=1&b=2"},
        {"https://h.test/p?x=0", R"({"a":"1","b":"2"})", "https://h.test/p?x=0&a=1&b=2"},
        {"https://h.test/p?", R"({"a":"1"})", "https://h.test/p?a=1"},
        {"https://h.test/p", R"({"q":"a b&c=d","k y":"é/+"})",
         "https://h.test/p?q=a%20b%26c%3Dd&k%20y=%C3%A9%2F%2B"},
        {"https://h.test/p", R"({"n":3,"t":true})", "https://h.test/p?n=3&t=true"},
        {"https://h.test/p", "{}", "https://h.test/p?"},
    };
    // Encoding works on UTF-8 bytes, so é becomes %C3%A9. A space becomes %20, and a literal plus
    // becomes %2B, which keeps a server from reading it as a space.
    for (auto& c : cases)
        EXPECT_EQ(WebRequest::BuildQueryString(c.url, Object(c.members)), c.expected) << c.members;
}

TEST(FormFile, NamesItselfFromThePathAndReadsTheFile) {
    TestHost host;
    auto path = host.TempDir() / "shot.png";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before FormFile reads it.
    std::ofstream(path, std::ios::binary) << "PNGDATA";
    FormFile file(path.string());
    EXPECT_EQ(file.Path(), path.string());
    EXPECT_EQ(file.Name(), "shot.png");
    EXPECT_EQ(file.MimeType(), "image/png");
    EXPECT_EQ(file.Bytes(), (FormFile::ByteArray{'P', 'N', 'G', 'D', 'A', 'T', 'A'}));
    // A name given explicitly wins over the path's: the file is still shot.png on disk, but the
    // type follows .assetbundle. On the next line an explicit type wins over the name in turn.
    EXPECT_EQ(FormFile(path.string(), "other.assetbundle").MimeType(), "text");
    EXPECT_EQ(FormFile(FormFile::ByteArray{}, "x.png", "image/custom").MimeType(), "image/custom");
    EXPECT_EQ(FormFile::MimeTypeFor(std::nullopt), std::nullopt);
    EXPECT_EQ(FormFile::GetBytes(host.TempDir().string()), std::nullopt) << "a folder is not a file";
}

TEST(FormFile, EncodesATextureOrASpriteAreaAsPng) {
    TestHost host;
    auto texture = std::make_shared<Engine::Texture2D>(4, 2);
    // Eight pixels fill the 4 by 2 texture; the sprite below covers only a 2 by 2 area of it.
    texture->SetPixels32(std::vector<Platform::Color32>(8, Platform::Color32{10, 20, 30, 255}));
    texture->Apply();
    auto sprite = Engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
    const FormFile fromTexture(texture, "shot.png");
    const FormFile fromSprite(sprite, std::nullopt);
    for (const FormFile* file : {&fromTexture, &fromSprite}) {
        ASSERT_TRUE(file->Bytes().has_value());
        ASSERT_GT(file->Bytes()->size(), 8u);
        // A PNG signature is eight bytes starting with 0x89 and the letters PNG, so the size check
        // above asks for more than a bare signature. The hex escape ends at P, which is not a hex
        // digit.
        EXPECT_EQ(std::string(file->Bytes()->begin(), file->Bytes()->begin() + 4), "\x89PNG");
    }
    EXPECT_EQ(fromTexture.MimeType(), "image/png");
    EXPECT_EQ(fromSprite.Name(), std::nullopt);
    // The typed null pointer selects the texture constructor; a null texture yields no bytes, just
    // as an unreadable file does.
    EXPECT_EQ(FormFile(std::shared_ptr<Engine::Texture2D>(), "none.png").Bytes(), std::nullopt);
}

// A 301, 302 or 303 would repeat the post as a GET without its fields: the answer of wherever it
// points is not the backend's, so the post fails and nothing goes there.
TEST(KernixWebRequest, ARedirectThatDropsTheFieldsIsNotADelivery) {
    TestHost host;
    FakeBackend backend, elsewhere;
    elsewhere.Answer("/land", BackendAnswer::Success(R"({"delivered":true})"));
    for (int status : {301, 302, 303}) {
        SCOPED_TRACE(status);
        // Each status gets a route of its own, so the answer scripted for 301 can't serve the 302
        // or 303 round.
        const std::string route = "/moved" + std::to_string(status);
        backend.Answer(route,
                       ScriptedAnswer::Status(status).WithHeader("Location", elsewhere.Url("", "/land")));
        auto promise = WebRequest::PostRequest(backend.Url("", route), Object(R"({"score":"42"})"));
        ASSERT_TRUE(Settle(host, promise));
        ASSERT_TRUE(promise.IsRejected());
        EXPECT_EQ(MessageOf(RejectionOf(promise)), "The post to " + backend.Url("", route) +
                                                       " was not delivered: the backend answered with a "
                                                       "redirect (" +
                                                       std::to_string(status) + " to " +
                                                       elsewhere.Url("", "/land") + ").");
    }
    // Checked after all three rounds, and before the GET below, which does reach this server.
    EXPECT_TRUE(elsewhere.Requests().empty());
    // A GET still follows.
    backend.Answer("/get", ScriptedAnswer::Status(302).WithHeader("Location", elsewhere.Url("", "/land")));
    auto get = WebRequest::GetRequest(backend.Url("", "/get"));
    ASSERT_TRUE(Settle(host, get));
    ASSERT_TRUE(get.IsResolved()) << MessageOf(RejectionOf(get));
    // Exactly one request, the GET's own: the three rejected posts added none.
    EXPECT_EQ(elsewhere.Requests().size(), 1u);
}

// One byte every 5 s keeps clear of the stall bound, and the request's own time-out is 5000 s:
// the minimum rate (1 KiB in 30 s) ends the post after its first window instead.
TEST(KernixWebRequest, ATrickleEndsWithinTheMinimumRateWindow) {
    TestHost host;
    RawServer trickle([](RawServer::Peer& peer) {
        peer.ReadRequest();
        // The declared length keeps the body unfinished: 1000 bytes at one every 5 s would take
        // 5000 s. A 30 s window sees about six of them, far below 1024.
        peer.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
        while (peer.Hold(5000) && peer.Send(" ")) {
        }
    });
    const auto started = std::chrono::steady_clock::now();
    auto promise = WebRequest::PostRequest(trickle.Url("/api/form"), Object(R"({"score":"42"})"), 5000);
    // The default wait of 10 s would give up before the first 30 s window has closed.
    ASSERT_TRUE(Settle(host, promise, 120000)) << "still held after two minutes";
    ASSERT_TRUE(promise.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(promise)), "Transfer too slow: fewer than 1024 bytes in 30 seconds");
    std::printf("[ trickle ] the post ended after %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}
