// The publisher's signed token, token exchange, renewal and request form, against local servers.
#include <gtest/gtest.h>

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
    const std::string token = PubSubWrapper::MakeJwt(key.Load(), *settings, 1717234200);
    EXPECT_EQ(token.find_first_of("+/="), std::string::npos);
    Jwt jwt = Jwt::Split(token);
    EXPECT_EQ(jwt.header, R"({"typ":"JWT","alg":"RS256"})");
    EXPECT_EQ(jwt.claims,
              std::string(R"({"iss":")") + Account + R"(","scope":")" + Scope +
                  R"(","aud":"http://127.0.0.1:1/oauth2/v4/token","iat":1717234200,"exp":1717237500})");
    EXPECT_TRUE(key.Verifies(jwt.signedPart, jwt.signature));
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
    e.parameters["price"] = Value::From(28.999999999999996);
    e.parameters["note"] = Value::From(std::string("a\nb"));
    PubSubEvent one;
    one.name = "x";
    one.value = 1;
    Platform::Culture::SetCurrent(Platform::Culture::Named("fr-FR"));
    const std::string body = PubSubWrapper::EventsBody({e, one});
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    EXPECT_EQ(body,
              R"({"messages":[{"attributes":{"name":"start \"game\"","value":"0.5","count":"3","vip":"True",)"
              R"("price":"29","note":"a\nb"}},{"attributes":{"name":"x","value":"1"}}]})");
    PubSubWrapper::Parameters p;
    p["user_id"] = Value::From(std::string("u"));
    p["nb_sessions"] = Value::From(int32_t{2});
    EXPECT_EQ(PubSubWrapper::PropertyBody(p),
              R"({"messages":[{"attributes":{"user_id":"u","nb_sessions":"2"}}]})");
}

struct LocalPublisher {
    SecretsReset secrets;
    Platform::ManualClock clock{1717234200000};
    TestHost host;
    LogCapture log;
    TestKey key{host.TempDir()};
    TokenEndpoint tokens{key};
    LocalServer publish;
    explicit LocalPublisher(int refusals = 0) {
        tokens.refusals = refusals;
        publish.AnswerUnscripted([](const RecordedRequest& r) {
            // One id per message, as the service acknowledges.
            size_t n = 0;
            for (size_t at = r.body.find("\"attributes\""); at != std::string::npos;
                 at = r.body.find("\"attributes\"", at + 1))
                ++n;
            std::string ids;
            for (size_t i = 0; i < n; ++i) ids += (i ? ",\"" : "\"") + std::to_string(i + 1) + "\"";
            return ScriptedAnswer::Ok("{\"messageIds\":[" + ids + "]}").WithContentType("application/json");
        });
        Configure(host, key, "http://127.0.0.1:" + std::to_string(publish.Port()), tokens.Url());
    }
    bool Send(int events = 1) {
        std::vector<PubSubEvent> batch(events, PubSubEvent{"e", 1, {}});
        auto task = PubSubWrapper::SendEvents(batch, false, std::string("label"));
        EXPECT_TRUE(RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.IsCompleted() && task.Result();
    }
};

TEST(PubSubWrapper, ExchangesTheSignedTokenThenPublishesWithItsBearer) {
    LocalPublisher f;
    EXPECT_THROW(PubSubWrapper::Instance(), Platform::InvalidOperationException);
    PubSubWrapper::Init();
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    auto tokenRequest = f.tokens.server.Requests().at(0);
    EXPECT_EQ(tokenRequest.method, "POST");
    EXPECT_EQ(tokenRequest.form.at(0), (std::pair<std::string, std::string>{
                                           "grant_type", "urn:ietf:params:oauth:grant-type:jwt-bearer"}));
    EXPECT_EQ(tokenRequest.form.at(1).first, "assertion");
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
    f.clock.AdvanceMs(49 * 60 * 1000);
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.tokens.issued, 1);
    f.clock.AdvanceMs(2 * 60 * 1000);  // 51 minutes after the token was signed
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.tokens.issued, 2);
    EXPECT_EQ(f.publish.Requests().back().Header("Authorization"), "Bearer tok-2");
    EXPECT_EQ(PubSubWrapper::TokenExpiry(), 1717234200 + 51 * 60 + 3300);
}

TEST(PubSubWrapper, AFailedTokenReplyIsNotReadyAndIsRetriedAfterABackOff) {
    LocalPublisher f(/*refusals*/ 2);
    PubSubWrapper::Init();
    ASSERT_TRUE(
        RunUntil(f.host, [&] { return f.tokens.server.RequestCount() == 1 && !PubSubWrapper::IsReady(); }));
    RunUntil(
        f.host, [] { return false; }, 100);
    EXPECT_FALSE(PubSubWrapper::IsReady());
    EXPECT_EQ(f.tokens.server.RequestCount(), 1u);  // waiting out the back-off on the pinned clock
    EXPECT_TRUE(f.log.Contains("GetAccessToken failed : ", Engine::EngineLogType::Error));
    // A publish while no token is held exchanges first and never sends an empty bearer.
    EXPECT_FALSE(f.Send());
    EXPECT_EQ(f.publish.RequestCount(), 0u);
    f.clock.AdvanceMs(5000);
    ASSERT_TRUE(RunUntil(f.host, [] { return PubSubWrapper::IsReady(); }));
    EXPECT_TRUE(f.Send());
    EXPECT_EQ(f.publish.Requests().at(0).Header("Authorization"), "Bearer tok-1");
}

TEST(PubSubWrapper, AHungTokenRequestFailsInBoundedTimeAndIsRetried) {
    LocalPublisher f;
    const int64_t timeout = Pelnor::HTTPClient::Manager::HttpClientManager::Instance().Timeout();
    Pelnor::HTTPClient::Manager::HttpClientManager::Instance().SetTimeout(1500);
    f.tokens.stalls = 1;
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
    auto task = PubSubWrapper::SendEvents({PubSubEvent{"e", 1, {}}}, true, std::string("label"));
    ASSERT_TRUE(RunUntil(f.host, [&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    EXPECT_FALSE(f.log.Contains("PubSubWrapper: ", Engine::EngineLogType::Log));
}

TEST(PubSubWrapper, AnUnreadableKeyIsLoggedAndNothingIsSent) {
    LocalPublisher f;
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
    EXPECT_EQ(f.tokens.server.RequestCount(), 0u);
}

TEST(PubSubWrapper, WithoutAKeyPublishingIsOff) {
    SecretsReset secrets;
    TestHost host;
    LogCapture log;
    PubSubWrapper::Init();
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

}  // namespace
