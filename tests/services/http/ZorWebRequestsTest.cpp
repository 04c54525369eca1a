/*
 * Checks what the request helpers make of scripted backend answers, failed connections and bad
 * headers. Apart from the plain status-code check, a test builds a TestHost first, because a task
 * completes while that host runs frames. The same page is read in three ways: the raw call keeps
 * code and headers, the JSON call keeps the code and yields null for an unreadable body, and the
 * envelope call turns that failure into its own error. The form and header checks look at what the
 * backend received, not at what the helper returned.
 */
#include <gtest/gtest.h>

#include "services/http/ZorWebRequests.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Request;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONObject;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Returns a reference while the callers pass a temporary task, so they store the result by value
// with plain auto. A reference kept past the statement could outlive the task it came from.
template <class T>
const T& Await(TestHost& host, const Platform::Task<T>& task) {
    // EXPECT is needed here: the ASSERT macros return without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(RunFramesUntil(host, [&] { return task.IsCompleted(); }));
    return task.Result();
}

}  // namespace

TEST(ZorWebRequests, PostSendsTheFormAndTheHeaders) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/form", BackendAnswer::Success());
    Await(host, ZorWebRequests::Post(backend.Url("", "/form"), nullptr));
    Await(host, ZorWebRequests::Post(backend.Url("", "/form"), std::make_shared<JSONObject>()));
    auto filled = JSONNode::Parse(R"({"b":1,"a":"x","c":[true]})").AsObject();
    Await(host,
          ZorWebRequests::Post(backend.Url("", "/form"), filled, ZorWebRequests::Headers{{"X-Key", "k1"}}));
    auto sent = backend.Requests("/form");
    ASSERT_EQ(sent.size(), 3u);
    // A null form and an empty one both go out as the single pair Fill=Empty.
    EXPECT_EQ(sent[0].raw.form, (Fields{{"Fill", "Empty"}}));
    EXPECT_EQ(sent[1].raw.form, (Fields{{"Fill", "Empty"}}));
    // Fields keep the order of the JSON text, b before a. A string goes out without quotes, other
    // values as their JSON text, so [true] becomes "[true]".
    EXPECT_EQ(sent[2].raw.form, (Fields{{"b", "1"}, {"a", "x"}, {"c", "[true]"}}));
    EXPECT_EQ(sent[2].raw.Header("X-Key"), "k1");
}

TEST(ZorWebRequests, AnHtmlNotFoundPageIsANetworkErrorForTheEnvelope) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/gone", ScriptedAnswer::Status(404, "<html><a href=\"/\">Not Found</a></html>")
                                .WithContentType("text/html")
                                .WithHeader("X-Trace", "t1"));
    auto raw = Await(host, ZorWebRequests::Get(backend.Url("", "/gone")));
    EXPECT_FALSE(raw.success);
    EXPECT_EQ(raw.code, 404);
    ASSERT_TRUE(raw.headers.has_value());
    EXPECT_NE(std::find(raw.headers->begin(), raw.headers->end(),
                        std::pair<std::string, std::string>("X-Trace", "t1")),
              raw.headers->end());
    auto json = Await(host, ZorWebRequests::GetJSON(backend.Url("", "/gone")));
    EXPECT_EQ(json.json, nullptr);
    EXPECT_EQ(json.code, 404);
    EXPECT_FALSE(json.headers.has_value());
    auto zor = Await(host, ZorWebRequests::GetZorJSON(backend.Url("", "/gone")));
    EXPECT_FALSE(zor.success);
    // The 404 seen by the two calls above is replaced by -1 here, so a caller of the envelope form
    // cannot tell which HTTP status failed.
    EXPECT_EQ(zor.code, -1);
    EXPECT_EQ(zor.error, "Network Error");
    EXPECT_EQ(zor.data, nullptr);
}

TEST(ZorWebRequests, ReadsTheEnvelopeStatusDataAndError) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/ok", BackendAnswer::Envelope(R"({"status":1,"data":{"v":3},"error":""})"));
    backend.Answer("/no", BackendAnswer::Envelope(R"({"status":0,"data":{"v":4},"error":"refused"})"));
    backend.Answer("/bare", BackendAnswer::Envelope(R"({"v":5})"));
    auto ok = Await(host, ZorWebRequests::PostZorJSON(backend.Url("", "/ok"), nullptr));
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.code, 200);
    ASSERT_NE(ok.data, nullptr);
    EXPECT_EQ(ok.data->ToString(), R"({"v":3})");
    EXPECT_FALSE(ok.headers.has_value());
    auto no = Await(host, ZorWebRequests::PostZorJSON(backend.Url("", "/no"), nullptr));
    // Success follows the envelope's status field, not the HTTP code, which is 200 for both
    // answers.
    EXPECT_FALSE(no.success);
    EXPECT_EQ(no.code, 200);
    EXPECT_EQ(no.error, "refused");
    auto bare = Await(host, ZorWebRequests::GetZorJSON(backend.Url("", "/bare")));
    EXPECT_FALSE(bare.success);
    ASSERT_NE(bare.data, nullptr) << "a missing data reads as an empty object";
    EXPECT_EQ(bare.data->Count(), 0);
    EXPECT_EQ(bare.error, "");
}

TEST(ZorWebRequests, TransportFailuresAreResultsAndBadHeadersFailTheTask) {
    TestHost host;
    auto unresolved = Await(host, ZorWebRequests::GetJSON("http://backend.invalid/x"));
    EXPECT_FALSE(unresolved.success);
    // Code 0 means that no HTTP answer came at all; the .invalid domain is reserved and never
    // resolves.
    EXPECT_EQ(unresolved.code, 0);
    EXPECT_EQ(unresolved.response, "");
    // A space is not allowed in a header name. The frames are run by hand because Await would go
    // on to read the result of a faulted task.
    auto task = ZorWebRequests::Get("http://backend.invalid/x", ZorWebRequests::Headers{{"Bad Name", "v"}});
    ASSERT_TRUE(RunFramesUntil(host, [&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsFaulted());
}

TEST(ZorWebRequests, SuccessStatusCodesAreThe200s) {
    // Success is passed as true in every case, so 199, 300 and 0 show that the answer depends on
    // the code alone.
    const std::pair<int64_t, bool> cases[] = {
        {199, false}, {200, true}, {299, true}, {300, false}, {0, false}};
    for (auto& [code, expected] : cases)
        EXPECT_EQ(ZorWebRequests::Response(true, "", code, std::nullopt).IsSuccessStatusCode(), expected)
            << code;
}
