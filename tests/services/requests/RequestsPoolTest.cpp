// The request pool against the fake backend: what leaves the pool and what stays, storage across
// a restart, one flush at a time, and what the stored text may hold.
#include <gtest/gtest.h>

#include "backend/cloud/SDK.h"
#include "engine/prefs/Prefs.h"
#include "services/cache/DataCache.h"
#include "services/requests/RequestsPool.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools::Request;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::Cirrane::MemberController;
using Pelnor::Services::DevTools::Cache::DataCache;

namespace {

std::shared_ptr<APIRequest> Request(const std::string& route, const std::string& params = "{}") {
    return std::make_shared<APIRequest>(route, JSONNode::Parse(params).AsObject());
}

std::vector<std::string> Routes(const RequestsPool& pool) {
    std::vector<std::string> routes;
    for (const auto& r : pool.PooledRequests()) routes.push_back(r->Route());
    return routes;
}

std::vector<std::string> Stored() {
    std::vector<std::string> routes;
    if (auto list = DataCache::GetList<APIRequest>(RequestsPool::CACHE_KEY))
        for (const auto& r : *list) routes.push_back(r->Route());
    return routes;
}

bool ResultOf(const Platform::Promise<bool>& p) {
    bool value = false;
    p.Then([&](bool v) { value = v; });
    return value;
}

using Routes_ = std::vector<std::string>;

}  // namespace

TEST(RequestsPool, ADoneCodeOrAnyBackendErrorEmptiesThePoolAndTheNextRequestStillGoes) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/grant", BackendAnswer::Error(702, "Already operated"));
    f.backend.Answer("/public/refused", BackendAnswer::Error(700, "Forbidden"));
    f.backend.Answer("/public/next", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/admin/grant"));
    pool.AddRequest(Request("/public/refused"));
    pool.AddRequest(Request("/public/next"));
    EXPECT_EQ(Stored(), (Routes_{"/admin/grant", "/public/refused", "/public/next"}));
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    ASSERT_TRUE(flush.IsResolved()) << MessageOf(RejectionOf(flush));
    EXPECT_TRUE(ResultOf(flush));
    EXPECT_TRUE(pool.PooledRequests().empty());
    EXPECT_TRUE(Stored().empty()) << "stored empty";
    EXPECT_EQ(f.backend.Requests().size(), 3u);
    EXPECT_EQ(f.backend.Requests("/admin/grant").at(0).Field("token"), "tok-1");
}

TEST(RequestsPool, ARequestThatFailedOnTheWayStaysAtTheHeadUntilItIsAnswered) {
    BackendFixture f;
    f.backend.Answer("/public/first", BackendAnswer::Dropped());
    f.backend.Answer("/public/first", BackendAnswer::HttpError(503, "busy"));
    f.backend.Answer("/public/first", BackendAnswer::Success());
    f.backend.Answer("/public/second", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/public/first", R"({"n":1})"));
    pool.AddRequest(Request("/public/second", R"({"n":2})"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto flush = pool.Flush();
        ASSERT_TRUE(f.Settle(flush));
        ASSERT_TRUE(flush.IsResolved()) << "a pooled call is never rejected with an old request's error";
        EXPECT_FALSE(ResultOf(flush));
        EXPECT_EQ(Routes(pool), (Routes_{"/public/first", "/public/second"}));
        EXPECT_EQ(Stored(), (Routes_{"/public/first", "/public/second"}));
    }
    EXPECT_TRUE(f.backend.Requests("/public/second").empty());
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    EXPECT_TRUE(ResultOf(flush));
    EXPECT_EQ(f.backend.Requests("/public/first").size(), 3u);
    EXPECT_EQ(f.backend.Requests("/public/second").at(0).Field("n"), "2");
    EXPECT_TRUE(Stored().empty());
}

TEST(RequestsPool, ThePoolSurvivesARestartOfTheStore) {
    BackendFixture f;
    {
        RequestsPool pool;
        pool.AddRequest(Request("/public/a", R"({"x":"1"})"));
        pool.AddRequest(Request("/admin/b"));
    }
    const auto file = Engine::Prefs::path();
    Engine::Prefs::Close();
    Engine::Prefs::Open(file);
    DataCache::ResetForTests();
    RequestsPool reopened;
    ASSERT_EQ(Routes(reopened), (Routes_{"/public/a", "/admin/b"}));
    EXPECT_EQ(reopened.PooledRequests()[0]->Parameters()->ToString(), R"({"x":"1"})");
    EXPECT_TRUE(reopened.PooledRequests()[0]->UseAppSlug());
}

TEST(RequestsPool, TwoFlushesAtOnceShareOneAndSendTheHeadOnce) {
    BackendFixture f;
    f.backend.Answer("/public/slow", BackendAnswer::Success().WithDelay(300));
    f.backend.Answer("/public/after", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/public/slow"));
    auto first = pool.Flush();
    ASSERT_TRUE(RunFramesUntil(f.host, [&] { return f.backend.Requests().size() == 1; }));
    pool.AddRequest(Request("/public/after"));  // parked while the flush runs: replayed by it
    auto second = pool.Flush();
    EXPECT_TRUE(first == second);
    ASSERT_TRUE(f.Settle(second));
    EXPECT_TRUE(ResultOf(second));
    EXPECT_EQ(f.backend.Requests("/public/slow").size(), 1u);
    EXPECT_EQ(f.backend.Requests("/public/after").size(), 1u);
    EXPECT_TRUE(Stored().empty());
}

TEST(RequestsPool, TheStoredPoolNeverHoldsTheMembersTokenOrTheAddedFields) {
    BackendFixture f;
    f.OpenSession("secret-token");
    f.backend.Answer("/admin/x", BackendAnswer::HttpError(500, "down"));
    RequestsPool pool;
    pool.AddRequest(Request("/admin/x", R"({"a":1})"));
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    EXPECT_EQ(f.backend.Requests("/admin/x").at(0).Field("token"), "secret-token");
    const std::string stored = Engine::Prefs::GetString(RequestsPool::CACHE_KEY);
    EXPECT_EQ(stored.find("secret-token"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"({"route":"/admin/x","parameters":{"a":1},"useAppSlug":true})"),
              std::string::npos)
        << stored;
}

TEST(RequestsPool, AnAdminRequestWaitsInThePoolUntilAMemberIsLoggedIn) {
    BackendFixture f;
    f.backend.Answer("/admin/update", BackendAnswer::Success());
    f.backend.Answer("/public/score", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/admin/update"));
    pool.AddRequest(Request("/public/score"));
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    ASSERT_TRUE(flush.IsResolved());
    EXPECT_FALSE(ResultOf(flush));
    EXPECT_EQ(Routes(pool), (Routes_{"/admin/update"})) << "kept, not counted done by the client-made 607";
    EXPECT_EQ(Stored(), (Routes_{"/admin/update"}));
    EXPECT_TRUE(f.backend.Requests("/admin/update").empty());
    EXPECT_EQ(f.backend.Requests("/public/score").size(), 1u);

    f.OpenSession("tok-1");
    auto later = pool.Flush();
    ASSERT_TRUE(f.Settle(later));
    EXPECT_TRUE(ResultOf(later));
    EXPECT_EQ(f.backend.Requests("/admin/update").at(0).Field("token"), "tok-1");
}

TEST(RequestsPool, TheSDKLoginReplaysParkedUserRequestsWithoutWaitingForItself) {
    BackendFixture f;
    f.backend.Answer("/custom_user_data/send", BackendAnswer::Success());
    RequestsPool::Shared().AddRequest(Request("/custom_user_data/send", R"({"custom_user_data":"{}"})"));
    auto login = Pelnor::SDK::Init(true, false, false);
    ASSERT_TRUE(f.Settle(login));
    ASSERT_TRUE(login.IsResolved()) << MessageOf(RejectionOf(login));
    EXPECT_EQ(f.backend.Requests("/custom_user_data/send").size(), 1u);
    EXPECT_TRUE(RequestsPool::Shared().PooledRequests().empty());
}
