// The publisher's signed token, token exchange, renewal and request form, against local servers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "analytics/pubsub/PubSubWrapper.h"
#include "engine/assets/Resources.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "services/http/HttpClientManager.h"
#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/foundation/logging/LogCapture.h"

namespace {

using namespace PubSubTest;
using Pelnor::Cloud::Sdk::Google::PubSubEvent;
using Pelnor::Cloud::Sdk::Google::PubSubSettings;
using Pelnor::Cloud::Sdk::Google::PubSubWrapper;
using Platform::Value;

// Held as a member or local, this clears the secret overrides even when an ASSERT leaves the test
// early. Declare it first: destructors run in reverse order, so the overrides then outlast the
// host and the servers.
struct SecretsReset {
    ~SecretsReset() { Platform::Secrets::ClearOverrides(); }
};

TEST(PubSubWrapper, SignedTokenHasTheHeaderAndClaimsInOrderAndVerifiesWithItsCertificate) {
    TestHost host;
    TestKey key(host.TempDir());
    auto* settings = Engine::Resources::CreateInstance<PubSubSettings>();
    settings->serviceAccountEmail = Account;
    settings->tokenScope = Scope;
    settings->tokenEndpoint = "http://127.0.0.1:1/oauth2/v4/token";
    // The time is passed in seconds and fixes both time claims: exp is iat plus 3300, so
    // 1717234200 gives 1717237500, a life of 55 minutes.
    const std::string token = PubSubWrapper::MakeJwt(key.Load(), *settings, 1717234200);
    // A signed token uses the URL form of base64 without padding, so none of these three
    // characters may appear in any of its parts.
    EXPECT_EQ(token.find_first_of("+/="), std::string::npos);
    Jwt jwt = Jwt::Split(token);
    EXPECT_EQ(jwt.header, R"({"typ":"JWT","alg":"RS256"})");
    // The claims are compared as text, not as parsed JSON, so a changed order or an added space
    // fails here too.
    EXPECT_EQ(jwt.claims,
              std::string(R"({"iss":")") + Account + R"(","scope":")" + Scope +
                  R"(","aud":"http://127.0.0.1:1/oauth2/v4/token","iat":1717234200,"exp":1717237500})");
    EXPECT_TRUE(key.Verifies(jwt.signedPart, jwt.signature));
    // One extra character in the signed text must break the signature. This also shows that the
    // check above can fail at all.
    EXPECT_FALSE(key.Verifies(jwt.signedPart + "x", jwt.signature));
    // Seconds past 2038 need 64 bits.
    EXPECT_NE(Jwt::Split(PubSubWrapper::MakeJwt(key.Load(), *settings, 4102444800))
                  .claims.find(R"("iat":4102444800,"exp":4102448100)"),
              std::string::npos);
}

TEST(PubSubWrapper, BodiesAreCompactAttributeOnlyMessagesWithTextValues) {
    PubSubEvent e;
    e.name = "start \"game\"";
    e.value = 0.5f;
    e.parameters["count"] = Value::From(int32_t{3});
    e.parameters["vip"] = Value::From(true);
    // The double just below 29 must be written as "29", so the text carries fewer digits than the
    // value holds.
    e.parameters["price"] = Value::From(28.999999999999996);
    e.parameters["note"] = Value::From(std::string("a\nb"));
    // An event without parameters still carries its name and value as attributes, and nothing
    // else.
    PubSubEvent one;
    one.name = "x";
    one.value = 1;
    // French writes 0.5 as "0,5". Building the bodies under that culture shows that numbers in a
    // request do not follow the player's language.
    Platform::Culture::SetCurrent(Platform::Culture::Named("fr-FR"));
    const std::string body = PubSubWrapper::EventsBody({e, one});
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    // Attributes stand in the order they were added: sorted keys would put note before price and
    // vip. Booleans are written with a capital, and every value is a JSON string.
    EXPECT_EQ(body,
              R"({"messages":[{"attributes":{"name":"start \"game\"","value":"0.5","count":"3","vip":"True",)"
              R"("price":"29","note":"a\nb"}},{"attributes":{"name":"x","value":"1"}}]})");
    // Properties make one message from the map alone, with no name or value attribute added. Here
    // too user_id stays ahead of nb_sessions because it was added first.
    PubSubWrapper::Parameters p;
    p["user_id"] = Value::From(std::string("u"));
    p["nb_sessions"] = Value::From(int32_t{2});
    EXPECT_EQ(PubSubWrapper::PropertyBody(p),
              R"({"messages":[{"attributes":{"user_id":"u","nb_sessions":"2"}}]})");
}

// Counts the quoted key that each message holds once. Quotes inside event text are escaped, so a
// longer text that quotes the word does not match, but a name or value that is exactly attributes
// would be counted as one more message. Searching again from at + 1 keeps the loop moving.
size_t MessagesIn(const std::string& body) {
    size_t n = 0;
    for (size_t at = body.find("\"attributes\""); at != std::string::npos;
         at = body.find("\"attributes\"", at + 1))
        ++n;
    return n;
}

// A publisher set up against two local servers, one for tokens and one for posts, with the clock
// pinned at 1717234200 seconds. Member order matters: the key needs the host's folder and the
// token endpoint needs the key. Time moves only when a test advances the clock, so expiry and
// back-off can be checked exactly. Tests call Init themselves, after any change to the secrets or
// the rule.
struct LocalPublisher {
    SecretsReset secrets;
    Platform::ManualClock clock{1717234200000};
    TestHost host;
    LogCapture log;
    TestKey key{host.TempDir()};
    TokenEndpoint tokens{key};
    LocalServer publish;
    // Answers a post in place of the acknowledgement when it gives an answer (any thread).
    std::function<std::optional<ScriptedAnswer>(const RecordedRequest&)> rule;
    // The first `refusals` token requests are refused. The handler below captures this, so the
    // object must stay where it was built and not be copied or moved.
    explicit LocalPublisher(int refusals = 0) {
        tokens.refusals = refusals;
        publish.AnswerUnscripted([this](const RecordedRequest& r) {
            if (rule)
                if (auto answer = rule(r)) return *answer;
            // One id per message, as the service acknowledges.
            const size_t n = MessagesIn(r.body);
            std::string ids;
            // The comma goes before every id but the first: three messages give "1","2","3", and a
            // body without messages gives an empty list.
            for (size_t i = 0; i < n; ++i) ids += (i ? ",\"" : "\"") + std::to_string(i + 1) + "\"";
            return ScriptedAnswer::Ok("{\"messageIds\":[" + ids + "]}").WithContentType("application/json");
        });
        Configure(host, key, "http://127.0.0.1:" + std::to_string(publish.Port()), tokens.Url());
    }
    // Sends equal events in one non-flushing call and runs frames until the task ends. The result
    // is read only from a completed task, so a timeout returns false as well as failing the
    // expectation.
    bool Send(int events = 1) {
        std::vector<PubSubEvent> batch(events, PubSubEvent{"e", 1, {}});
        auto task = PubSubWrapper::SendEvents(batch, false, std::string("label"));
        EXPECT_TRUE(RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.IsCompleted() && task.Result();
    }
};

TEST(PubSubWrapper, ExchangesTheSignedTokenThenPublishesWithItsBearer) {
    LocalPublisher f;
    // Instance has nothing to return until Init has run, and says so by throwing. This line must
    // therefore stay ahead of Init.
    EXPECT_THROW(PubSubWrapper::Instance(), Platform::InvalidOperationException);
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    auto tokenRequest = f.tokens.server.Requests().at(0);
    EXPECT_EQ(tokenRequest.method, "POST");
    EXPECT_EQ(tokenRequest.form.at(0), (std::pair<std::string, std::string>{
                                           "grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"}));
    EXPECT_EQ(tokenRequest.form.at(1).first, "assertion");
    // The exchange proves itself by the signed assertion in the form, so it carries no bearer.
    EXPECT_EQ(tokenRequest.Header("Authorization"), std::nullopt);
    EXPECT_EQ(PubSubWrapper::TokenExpiry(), 1717234200 + 3300);

    EXPECT_TRUE(f.Send(3));
    EXPECT_EQ(f.tokens.server.RequestCount(), 1u);  // the setup's token is used
    auto post = f.publish.Requests().at(0);
    EXPECT_EQ(post.path, "/v1/projects/pelnor-api/topics/user_event:publish");
    EXPECT_EQ(post.Header("Authorization"), "Bearer tok-1");
    EXPECT_TRUE(f.log.Contains("PubSubWrapper: Sending label", Engine::EngineLogType::Log));
    EXPECT_TRUE(
        f.log.Contains("PubSubWrapper: Message containing label was sent", Engine::EngineLogType::Log));
    // The key file's password never reaches the log.
    for (const auto& [line, kind] : f.log.Take())
        EXPECT_EQ(line.find(f.key.password), std::string::npos) << line;
}

TEST(PubSubWrapper, RenewsTheTokenInItsLastFiveMinutesOnly) {
    LocalPublisher f;
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    // The token lives 55 minutes, so its last five begin at minute 50. At minute 49 six minutes
    // are left and the held token is used again.
    f.clock.AdvanceMs(49 * 60 * 1000);
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.tokens.issued, 1);
    // The clock now stands at minute 51 with four minutes left, so the next publish exchanges
    // first and goes out with the new token.
    f.clock.AdvanceMs(2 * 60 * 1000);  // 51 minutes after the token was signed
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.tokens.issued, 2);
    EXPECT_EQ(f.publish.Requests().back().Header("Authorization"), "Bearer tok-2");
    // The new expiry counts from the renewal, not from the old expiry: 3060 + 3300 seconds after
    // the start, 1717240560.
    EXPECT_EQ(PubSubWrapper::TokenExpiry(), 1717234200 + 51 * 60 + 3300);
}

TEST(PubSubWrapper, AFailedTokenReplyIsNotReadyAndIsRetriedAfterABackOff) {
    // Two refusals are needed: the first meets the exchange begun by Init, the second the one made
    // by the publish below. The third request is granted, and as refused requests issue nothing
    // its token is tok-1.
    LocalPublisher f(/*refusals*/ 2);
    PubSubWrapper::Init();
    ASSERT_TRUE(
        RunUntil(f.host, [&] { return f.tokens.server.RequestCount() == 1 && !PubSubWrapper::IsReady(); }));
    // A condition that never holds makes RunUntil run frames for the whole 100 ms, which gives a
    // wrong early retry the chance to show itself.
    RunUntil(
        f.host, [] { return false; }, 100);
    EXPECT_FALSE(PubSubWrapper::IsReady());
    EXPECT_EQ(f.tokens.server.RequestCount(), 1u);  // waiting out the back-off on the pinned clock
    EXPECT_TRUE(f.log.Contains("GetAccessToken failed : ", Engine::EngineLogType::Error));
    // A publish while no token is held exchanges first and never sends an empty bearer.
    EXPECT_FALSE(f.Send());
    EXPECT_EQ(f.publish.RequestCount(), 0u);
    // Moving the pinned clock is what ends the back-off; the real time spent in RunUntil does not
    // count towards it.
    f.clock.AdvanceMs(5000);
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.publish.Requests().at(0).Header("Authorization"), "Bearer tok-1");
}

TEST(PubSubWrapper, AHungTokenRequestFailsInBoundedTimeAndIsRetried) {
    LocalPublisher f;
    // The time-out belongs to a shared manager and would carry over into later tests, so it is
    // saved here and put back on the last line. The checks in between are EXPECT, not ASSERT, so
    // that a failure still reaches that line.
    const int64_t timeout = Pelnor::HTTPClient::Manager::HttpClientManager::Instance().Timeout();
    Pelnor::HTTPClient::Manager::HttpClientManager::Instance().SetTimeout(1500);
    f.tokens.stalls = 1;
    // Measured on the steady clock because the test's own clock stands still. With a time-out of
    // 1.5 s the failure must be logged in under 5 s.
    const auto start = std::chrono::steady_clock::now();
    PubSubWrapper::Init();
    EXPECT_TRUE(RunUntil(
        f.host, [&] { return f.log.Contains("GetAccessToken failed : ", Engine::EngineLogType::Error); },
        6000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(PubSubWrapper::IsReady());
    f.clock.AdvanceMs(5000);  // past the back-off: the next readiness poll starts over
    EXPECT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    Pelnor::HTTPClient::Manager::HttpClientManager::Instance().SetTimeout(timeout);
}

TEST(PubSubWrapper, AFlushingPostWritesNoLines) {
    LocalPublisher f;
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    // The second argument marks a flushing post. Both progress lines of a normal send begin with
    // "PubSubWrapper: ", so the one search below covers them.
    auto task = PubSubWrapper::SendEvents({PubSubEvent{"e", 1, {}}}, true, std::string("label"));
    ASSERT_TRUE(RunUntil(f.host, [&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    EXPECT_FALSE(f.log.Contains("PubSubWrapper: ", Engine::EngineLogType::Log));
}

TEST(PubSubWrapper, AnUnreadableKeyIsLoggedAndNothingIsSent) {
    LocalPublisher f;
    // Replaces the key path set by the fixture. It has to come before Init, which starts the work
    // that reads the key.
    Platform::Secrets::Override("PubSubSettings", "keyFile", (f.host.TempDir() / "missing.p12").string());
    PubSubWrapper::Init();
    RunUntil(
        f.host, [] { return false; }, 300);
    EXPECT_FALSE(PubSubWrapper::IsReady());
    EXPECT_TRUE(
        f.log.Contains("Couldn't find the private key for the Telvantix PubSubWrapper, events won't be sent.",
                       Engine::EngineLogType::Error));
    EXPECT_FALSE(f.Send());
    EXPECT_EQ(f.publish.RequestCount(), 0u);
    // With no key there is nothing to sign a token with, so not even the exchange is tried.
    EXPECT_EQ(f.tokens.server.RequestCount(), 0u);
}

TEST(PubSubWrapper, WithoutAKeyPublishingIsOff) {
    // LocalPublisher is not used here because it configures a key. This test needs the state in
    // which none is set.
    SecretsReset secrets;
    TestHost host;
    LogCapture log;
    PubSubWrapper::Init();
    // The second Init is deliberate: the warning counted below must appear once, not once for each
    // call.
    PubSubWrapper::Init();
    EXPECT_FALSE(PubSubWrapper::Enabled());
    EXPECT_FALSE(PubSubWrapper::IsReady());
    size_t warnings = 0;
    for (const auto& [line, kind] : log.Take())
        if (kind == Engine::EngineLogType::Warning &&
            line.find("no key file is configured") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
}

// Events tagged with their place, with an "id" as the hub gives each one.
std::vector<PubSubEvent> Tagged(size_t count, const std::string& name = "e", size_t padding = 0) {
    std::vector<PubSubEvent> events;
    for (size_t i = 0; i < count; ++i) {
        PubSubEvent e{name, 1, {}};
        // The id joins name and place, such as "e-3". It is fixed here, so a test that renames an
        // event afterwards still finds it under its first id.
        e.parameters["id"] = Value::From(name + "-" + std::to_string(i));
        if (padding) e.parameters["pad"] = Value::From(std::string(padding, 'x'));
        events.push_back(std::move(e));
    }
    return events;
}

// The service's own limits, answered as it answers them.
std::optional<ScriptedAnswer> ServiceLimits(const RecordedRequest& r) {
    // Exactly the limit is still accepted; only more is refused. An empty answer lets the server
    // send its usual acknowledgement, so this can serve as a rule or as the first step of one.
    if (MessagesIn(r.body) > PubSubWrapper::MaxMessagesPerRequest)
        return ScriptedAnswer::Status(400,
                                      R"({"error":{"code":400,"message":"Too many messages to publish"}})");
    if (r.body.size() > PubSubWrapper::MaxRequestBytes)
        return ScriptedAnswer::Status(
            400, R"({"error":{"code":400,"message":"Request payload size exceeds the limit"}})");
    return std::nullopt;
}

struct Publishing {
    bool sent = false;
    // Shared with the sender, which fills in the refused events while the task runs. The caller
    // reads it once the task has ended.
    std::shared_ptr<Pelnor::Cloud::Sdk::Google::PubSubSendResult> result =
        std::make_shared<Pelnor::Cloud::Sdk::Google::PubSubSendResult>();
};

// Like LocalPublisher::Send, but for chosen events, with 30 s for batches that need several
// requests, and returning the refused events along with the outcome.
Publishing Publish(LocalPublisher& f, const std::vector<PubSubEvent>& events) {
    Publishing p;
    auto task = PubSubWrapper::SendEvents(events, false, std::string("label"), p.result);
    EXPECT_TRUE(RunUntil(
        f.host, [&] { return task.IsCompleted(); }, 30000));
    p.sent = task.IsCompleted() && task.Result();
    return p;
}

TEST(PubSubWrapper, EveryPublishGoesInRequestsWithinTheServiceLimits) {
    LocalPublisher f;
    f.rule = ServiceLimits;
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    struct Case {
        const char* name;
        size_t events, padding;
    };
    // The first case meets the message limit: 2,500 events at 1,000 a request make 3. The second
    // meets the byte limit: 300 events of 40,000 bytes are over 12 million bytes in all, and must
    // fit into 2 requests.
    for (const Case& c : {Case{"2,500 small events", 2500, 0}, Case{"300 events of 40 kB", 300, 40000}}) {
        const size_t before = f.publish.RequestCount();
        EXPECT_TRUE(Publish(f, Tagged(c.events, c.padding ? "padded" : "small", c.padding)).sent) << c.name;
        auto posts = f.publish.Requests();
        // The server keeps the posts of both cases, so those recorded before this one are dropped
        // ahead of counting.
        posts.erase(posts.begin(), posts.begin() + static_cast<std::ptrdiff_t>(before));
        size_t messages = 0;
        for (const auto& post : posts) {
            EXPECT_LE(MessagesIn(post.body), PubSubWrapper::MaxMessagesPerRequest) << c.name;
            EXPECT_LE(post.body.size(), PubSubWrapper::MaxRequestBytes) << c.name;
            messages += MessagesIn(post.body);
        }
        EXPECT_EQ(messages, c.events) << c.name << ": each event once";
        EXPECT_EQ(posts.size(), c.padding ? 2u : 3u) << c.name << ": as few requests as the limits allow";
    }
    EXPECT_FALSE(f.log.Contains("PushMessage failed", Engine::EngineLogType::Error));
}

TEST(PubSubWrapper, ARequestRefusedAsWrongIsHalvedUntilTheRefusedEventStandsAlone) {
    LocalPublisher f;
    std::mutex lock;
    std::set<std::string> acknowledged;
    f.rule = [&](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        if (r.body.find("poison") != std::string::npos)
            return ScriptedAnswer::Status(400, R"({"error":{"code":400,"message":"Invalid attribute"}})");
        // The rule runs on the server's threads while the test reads the set on its own. A request
        // holding the poison has already returned, so only ids from accepted requests are
        // recorded.
        std::lock_guard l(lock);
        for (size_t at = r.body.find("\"id\":\""); at != std::string::npos;
             at = r.body.find("\"id\":\"", at + 1))
            acknowledged.insert(r.body.substr(at + 6, r.body.find('"', at + 6) - at - 6));
        return std::nullopt;
    };
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    auto events = Tagged(10);
    // Only the name changes; the id parameter stays e-3, which the refusal below is expected to
    // show.
    events[3].name = "poison";
    auto huge = Tagged(1, "huge", PubSubWrapper::MaxRequestBytes + 1);  // no request can carry it
    events.insert(events.begin() + 7, huge[0]);
    const size_t postsBefore = f.publish.RequestCount();
    Publishing p = Publish(f, events);
    EXPECT_TRUE(p.sent) << "a refused event does not hold up the batch";
    // Both kinds of refusal land in the same list: the poison turned down by the server and the
    // huge event that was never posted.
    ASSERT_EQ(p.result->refused.size(), 2u);
    EXPECT_EQ(p.result->refused[0].message.what, "the event 'poison' (id e-3)");
    EXPECT_NE(p.result->refused[0].answer.find("400"), std::string::npos);
    EXPECT_NE(p.result->refused[0].answer.find("Invalid attribute"), std::string::npos);
    EXPECT_NE(p.result->refused[0].message.text.find("\"name\":\"poison\""), std::string::npos);
    EXPECT_EQ(p.result->refused[1].message.what, "the event 'huge' (id huge-0)");
    {
        // The braces release the lock before the last Publish. Its posts run the rule, which takes
        // the same lock on another thread and would wait for ever.
        std::lock_guard l(lock);
        EXPECT_EQ(acknowledged.size(), 9u) << "every other event went";
        EXPECT_EQ(acknowledged.count("e-3"), 0u);
    }
    for (const auto& post : f.publish.Requests())
        EXPECT_LE(post.body.size(), PubSubWrapper::MaxRequestBytes) << "the huge event was never posted";
    // Ten events fit one post. If the poison falls in the larger half each time, the groups shrink
    // 10, 5, 3, 2, 1: four halvings with two posts each, so 1 + 2 * 4 = 9 at most.
    EXPECT_LE(f.publish.RequestCount() - postsBefore, 9u) << "halving, not one request per event";
    EXPECT_TRUE(f.log.Contains("PushMessage failed : the service refused the event 'poison' (id e-3): 400",
                               Engine::EngineLogType::Error));
    // The road goes on.
    EXPECT_TRUE(Publish(f, Tagged(3, "later")).sent);
}

TEST(PubSubWrapper, EventsAcknowledgedBeforeAFailedRequestAreNotSentAgain) {
    LocalPublisher f;
    std::atomic<int> posts{0};
    f.rule = [&](const RecordedRequest& r) -> std::optional<ScriptedAnswer> {
        if (auto limits = ServiceLimits(r)) return limits;
        // Only the second accepted-size post fails. The 1,500 events go as 1,000 and 500, so the
        // first part is acknowledged, the second gets the 503, and the repeat is let through.
        if (++posts == 2) return ScriptedAnswer::Status(503, R"({"error":"unavailable"})");
        return std::nullopt;
    };
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    auto batch = Tagged(1500);
    EXPECT_FALSE(Publish(f, batch).sent);
    EXPECT_TRUE(
        f.log.Contains("PushMessage failed : the service answered 503", Engine::EngineLogType::Error));
    // Publish makes a new result for each call, so what was already acknowledged must be
    // remembered by the publisher, not by the caller.
    EXPECT_TRUE(Publish(f, batch).sent) << "the caller sends the same batch again";
    auto sent = f.publish.Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(MessagesIn(sent[0].body), 1000u);
    EXPECT_EQ(MessagesIn(sent[1].body), 500u);
    EXPECT_EQ(MessagesIn(sent[2].body), 500u) << "only the part that failed";
    // The ids are searched with their quotes so that they match whole: e-1000 opens the failed
    // part, and e-999 closed the part that had arrived.
    EXPECT_NE(sent[2].body.find("\"e-1000\""), std::string::npos);
    EXPECT_EQ(sent[2].body.find("\"e-999\""), std::string::npos);
}

TEST(PubSubWrapper, SecretsWrittenIntoTheSettingsAssetAreIgnoredWithAWarningNamingTheField) {
    LocalPublisher f;
    // Drops the overrides made for the fixture, so the settings asset written next is the one
    // place that offers a key.
    Platform::Secrets::ClearOverrides();
    WriteResource(f.host, "Analytics/PubSubSettings.json",
                  R"({"pubSubEndpoint": ")" + f.publish.Url("") + R"(", "tokenEndpoint": ")" +
                      f.tokens.Url() + R"(", "keyFile": ")" + f.key.p12.string() +
                      R"(", "keyFilePassword": ")" + f.key.password + R"("})");
    PubSubWrapper::Init();
    f.host.RunFrames(1);
    EXPECT_FALSE(PubSubWrapper::Enabled()) << "the key comes from the secrets only";
    for (const char* field : {"keyFile", "keyFilePassword"})
        EXPECT_TRUE(f.log.Contains(std::string("PubSubSettings: the field '") + field +
                                       "' of Analytics/PubSubSettings is a secret and is ignored",
                                   Engine::EngineLogType::Warning))
            << field;
    // The warning may name the field but not show its content: neither the password nor the key's
    // path may stand in any line.
    for (const auto& [line, kind] : f.log.Take()) {
        EXPECT_EQ(line.find(f.key.password), std::string::npos) << line;
        EXPECT_EQ(line.find(f.key.p12.string()), std::string::npos) << line;
    }
}

TEST(PubSubWrapper, AKeyPathIsTakenFromTheWorkingFolderAndAnUnreadableOneIsNamed) {
    const auto saved = std::filesystem::current_path();
    // The working folder belongs to the whole process. This puts it back however the test is left,
    // including by an exception.
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{saved};
    for (const std::string file : {"service.p12", "missing/none.p12"}) {
        LocalPublisher f;
        // The relative name service.p12 can be found only from the key's own folder, so a ready
        // publisher shows that the path was resolved against the working folder.
        std::filesystem::current_path(f.key.dir);
        Platform::Secrets::Override("PubSubSettings", "keyFile", file);
        PubSubWrapper::Init();
        const bool found = file == "service.p12";
        // One check serves both outcomes: up to 15 s to become ready with the key, and 500 ms in
        // which readiness must not come without it.
        EXPECT_EQ(RunUntil(
                      f.host, [] { return PubSubWrapper::IsReady(); }, found ? 15000 : 500),
                  found)
            << file;
        if (!found)
            EXPECT_TRUE(f.log.Contains("PubSubWrapper: the key file " + (f.key.dir / file).string() +
                                           " cannot be read: No such file or directory",
                                       Engine::EngineLogType::Error));
        // The guard above acts only at the end of the test, so each pass goes back by itself while
        // f still exists.
        std::filesystem::current_path(saved);
    }
}

}  // namespace
