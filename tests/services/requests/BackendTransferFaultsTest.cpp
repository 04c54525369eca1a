// The request layer and the request pool against a backend that redirects or trickles: no
// member token or field reaches another server, a redirect is never taken for a delivery, and
// a trickle ends every flush that waits on it.
#include <gtest/gtest.h>

#include "services/requests/RequestHandler.h"
#include "services/requests/RequestsPool.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools::Request;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::Cirrane::MemberController;

namespace {

JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}

std::shared_ptr<APIRequest> Parked(const std::string& route, const std::string& params) {
    return std::make_shared<APIRequest>(route, Object(params));
}

std::vector<std::string> Routes(const RequestsPool& pool) {
    std::vector<std::string> routes;
    for (const auto& r : pool.PooledRequests()) routes.push_back(r->Route());
    return routes;
}

bool ResultOf(const Platform::Promise<bool>& p) {
    bool value = true;
    p.Then([&](bool v) { value = v; });
    return value;
}

}  // namespace

TEST(BackendTransferFaults, A307Or308ToAnotherServerGetsNeitherTheTokenNorTheFields) {
    BackendFixture f;
    f.OpenSession("tok-1");
    LocalServer recorder;
    recorder.AnswerUnscripted([](const RecordedRequest&) { return BackendAnswer::Success(); });
    f.backend.Answer("/admin/member/get",
                     ScriptedAnswer::Status(307).WithHeader("Location", recorder.Url("/admin/member/get")));
    f.backend.Answer("/public/score",
                     ScriptedAnswer::Status(308).WithHeader("Location", recorder.Url("/public/score")));
    auto admin = RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, Object(R"({"x":"1"})"));
    auto user = RequestHandler::Post("/public/score", Object(R"({"score":"42"})"));
    ASSERT_TRUE(f.Settle(admin));
    ASSERT_TRUE(f.Settle(user));
    for (const auto* p : {&admin, &user}) {
        ASSERT_TRUE(p->IsRejected());
        const std::string message = MessageOf(RejectionOf(*p));
        EXPECT_EQ(message.rfind("Redirect refused: a 30", 0), 0u) << message;
        EXPECT_NE(message.find(" to http://127.0.0.1:" + std::to_string(recorder.Port()) + " would send"),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(recorder.RequestCount(), 0u);
    EXPECT_EQ(f.backend.Requests("/admin/member/get").at(0).Field("token"), "tok-1");
    EXPECT_TRUE(MemberController::IsSessionOpen());
}

// The backend's 302 to a page that answers with a success envelope: before, the request layer
// took that page's answer as the backend's and the pool dropped both requests unsent.
TEST(BackendTransferFaults, AMethodChangingRedirectLeavesParkedRequestsParked) {
    BackendFixture f;
    f.OpenSession("tok-1");
    FakeBackend elsewhere;
    for (const char* route : {"/admin/grant", "/admin/second"}) {
        elsewhere.Answer(route, BackendAnswer::Success());
        f.backend.Answer(route, ScriptedAnswer::Status(302).WithHeader("Location", elsewhere.Url("", route)));
    }
    RequestsPool pool;
    pool.AddRequest(Parked("/admin/grant", R"({"amount":5})"));
    pool.AddRequest(Parked("/admin/second", R"({"amount":6})"));
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    ASSERT_TRUE(flush.IsResolved()) << MessageOf(RejectionOf(flush));
    EXPECT_FALSE(ResultOf(flush));
    EXPECT_EQ(Routes(pool), (std::vector<std::string>{"/admin/grant", "/admin/second"}));
    EXPECT_TRUE(elsewhere.Requests().empty());

    auto direct = RequestHandler::PostAsAdmin("/admin/grant");
    ASSERT_TRUE(f.Settle(direct));
    ASSERT_TRUE(direct.IsRejected());
    EXPECT_NE(MessageOf(RejectionOf(direct)).find("the backend answered with a redirect"), std::string::npos);
}

// A backend that sends one byte every 5 s held a flush, and every flush after it (they share one
// promise), until the 5000 s request time-out; the minimum rate ends it after 30 s.
TEST(BackendTransferFaults, ATrickleEndsTheFlushAndEveryFlushThatWaitsOnIt) {
    BackendFixture f;
    f.OpenSession("tok-1");
    RawServer trickle([](RawServer::Peer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{");
        while (peer.Hold(5000) && peer.Send(" ")) {
        }
    });
    RequestHandler::SetServerURLForTests(trickle.Url(""));
    RequestsPool pool;
    pool.AddRequest(Parked("/admin/grant", R"({"amount":5})"));
    auto first = pool.Flush();
    auto second = pool.Flush();
    ASSERT_TRUE(f.Settle(first, 120000)) << "still held after two minutes";
    ASSERT_TRUE(f.Settle(second, 1000));
    EXPECT_FALSE(ResultOf(first));
    EXPECT_FALSE(ResultOf(second));
    EXPECT_EQ(Routes(pool), (std::vector<std::string>{"/admin/grant"}));
}
