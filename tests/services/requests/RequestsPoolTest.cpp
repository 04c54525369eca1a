// The request pool against the fake backend: what leaves the pool and what stays, storage across
// a restart, one flush at a time, and what the stored text may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "backend/cloud/SDK.h"
#include "engine/prefs/Prefs.h"
#include "services/cache/DataCache.h"
#include "services/requests/RequestsPool.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools::Request;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::Cirrane::MemberController;
using Pelnor::Services::DevTools::Cache::DataCache;

namespace {

// The parameters must be the text of a JSON object. The default gives an empty object, which is
// stored as {} and not left out.
std::shared_ptr<APIRequest> Request(const std::string& route, const std::string& params = "{}") {
    return std::make_shared<APIRequest>(route, JSONNode::Parse(params).AsObject());
}

// The order is the pool's own, head first, so comparing two lists checks the order of replay as
// well as the content.
std::vector<std::string> Routes(const RequestsPool& pool) {
    std::vector<std::string> routes;
    for (const auto& r : pool.PooledRequests()) routes.push_back(r->Route());
    return routes;
}

// What the next start would load: the stored record with the journal of the changes since.
std::vector<std::string> Stored() {
    // A new pool loads from the store when it is built, so this reads what was written and not the
    // memory of the pool under test.
    RequestsPool reopened;
    return Routes(reopened);
}

// The record alone, as the data cache holds it.
std::optional<std::vector<std::string>> RecordRoutes() {
    // No record gives nullopt, while a record of an empty pool gives an empty list. Tests that
    // compare with Routes_{} therefore also prove that the record exists.
    auto list = DataCache::GetList<APIRequest>(RequestsPool::CACHE_KEY);
    if (!list) return std::nullopt;
    std::vector<std::string> routes;
    for (const auto& r : *list) routes.push_back(r->Route());
    return routes;
}

// The journal beside the open store (empty when there is none), and its text.
std::filesystem::path JournalFile() {
    // The first match is taken, so the store's directory must hold no more than one journal.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Prefs::path().parent_path()))
        if (entry.path().extension() == ".journal") return entry.path();
    return {};
}

std::string JournalText() {
    // Without a journal the path is empty, the stream does not open and the result is an empty
    // string.
    std::ifstream in(JournalFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The requests differ in their number alone, so NumberOf can tell which ones were kept and in what
// order.
std::shared_ptr<APIRequest> Numbered(int64_t n) {
    JSONObjectPtr params(std::make_shared<JSONObject>());
    params->Add("n", JSONNodePtr(n));
    return std::make_shared<APIRequest>("/public/n", params);
}

int64_t NumberOf(const std::shared_ptr<APIRequest>& request) {
    return JSONNode::ToLong(request->Parameters()["n"]);
}

// False also stands for a rejected or pending promise, so a test that expects false has to check
// that the flush settled and resolved. The handler writes to a local, as in MessageOf, and must
// run before this returns.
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
    // Codes 702 and 700 are both answers from the backend, so each of these requests counts as
    // handled and leaves the pool. Neither stops the flush before /public/next.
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
    // Stored() would also be empty if the journal took the requests out of an older record. This
    // checks that the record itself was written as an empty list.
    EXPECT_EQ(RecordRoutes(), Routes_{}) << "the emptied pool's record says so itself";
    EXPECT_EQ(f.backend.Requests().size(), 3u);
    EXPECT_EQ(f.backend.Requests("/admin/grant").at(0).Field("token"), "tok-1");
}

TEST(RequestsPool, ARequestThatFailedOnTheWayStaysAtTheHeadUntilItIsAnswered) {
    BackendFixture f;
    // The answers are used up in order, one for each send: the first flush meets the dropped
    // connection, the second the 503 and the third the success.
    f.backend.Answer("/public/first", BackendAnswer::Dropped());
    f.backend.Answer("/public/first", BackendAnswer::HttpError(503, "busy"));
    f.backend.Answer("/public/first", BackendAnswer::Success());
    f.backend.Answer("/public/second", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/public/first", R"({"n":1})"));
    pool.AddRequest(Request("/public/second", R"({"n":2})"));
    // Each round sends the head once, fails and stops. The flush still resolves, with false
    // because requests are left, and the order in memory and in the store is unchanged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto flush = pool.Flush();
        ASSERT_TRUE(f.Settle(flush));
        ASSERT_TRUE(flush.IsResolved()) << "a pooled call is never rejected with an old request's error";
        EXPECT_FALSE(ResultOf(flush));
        EXPECT_EQ(Routes(pool), (Routes_{"/public/first", "/public/second"}));
        EXPECT_EQ(Stored(), (Routes_{"/public/first", "/public/second"}));
    }
    // Nothing behind a head that failed on the way may be sent, or the requests would reach the
    // backend out of order.
    EXPECT_TRUE(f.backend.Requests("/public/second").empty());
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    EXPECT_TRUE(ResultOf(flush));
    // One send for each of the three flushes; the dropped one counts because the backend had
    // received it.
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
    // Closing and reopening the same file and resetting the data cache leaves the file as the only
    // source. Without the reset, a cached list could hide a failed write.
    Engine::Prefs::Close();
    Engine::Prefs::Open(file);
    DataCache::ResetForTests();
    RequestsPool reopened;
    ASSERT_EQ(Routes(reopened), (Routes_{"/public/a", "/admin/b"}));
    // The value "1" must come back as a string and not as the number 1.
    EXPECT_EQ(reopened.PooledRequests()[0]->Parameters()->ToString(), R"({"x":"1"})");
    EXPECT_TRUE(reopened.PooledRequests()[0]->UseAppSlug());
}

TEST(RequestsPool, TwoFlushesAtOnceShareOneAndSendTheHeadOnce) {
    BackendFixture f;
    // The delay keeps the head in flight long enough for another park and a second Flush call to
    // happen during the first flush.
    f.backend.Answer("/public/slow", BackendAnswer::Success().WithDelay(300));
    f.backend.Answer("/public/after", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/public/slow"));
    auto first = pool.Flush();
    // Waiting until the backend has the request proves that the flush is under way before the next
    // park.
    ASSERT_TRUE(RunFramesUntil(f.host, [&] { return f.backend.Requests().size() == 1; }));
    pool.AddRequest(Request("/public/after"));  // parked while the flush runs: replayed by it
    auto second = pool.Flush();
    // The second call returns the promise of the running flush. A flush of its own would send the
    // head a second time.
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
    // The HTTP error keeps the request pooled after a send that carried the token, so the stored
    // text is checked at the point where added fields could have leaked into it.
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
    // Later changes go to the journal, from the same objects.
    EXPECT_EQ(pool.PooledRequests()[0]->Parameters()->ToString(), R"({"a":1})");
    // The record is already there, so this park is written to the journal, which needs the same
    // check as the record.
    pool.AddRequest(Request("/admin/y", R"({"b":2})"));
    const std::string journal = JournalText();
    EXPECT_EQ(journal.find("secret-token"), std::string::npos) << journal;
    EXPECT_NE(journal.find(R"({"route":"/admin/y","parameters":{"b":2},"useAppSlug":true})"),
              std::string::npos)
        << journal;
}

TEST(RequestsPool, AnAdminRequestWaitsInThePoolUntilAMemberIsLoggedIn) {
    BackendFixture f;
    f.backend.Answer("/admin/update", BackendAnswer::Success());
    f.backend.Answer("/public/score", BackendAnswer::Success());
    RequestsPool pool;
    pool.AddRequest(Request("/admin/update"));
    pool.AddRequest(Request("/public/score"));
    // No session is open, so the flush passes over the admin request and still sends the public
    // one behind it. A request that fails on the way stops the flush instead. The result is false
    // because one request remains.
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    ASSERT_TRUE(flush.IsResolved());
    EXPECT_FALSE(ResultOf(flush));
    EXPECT_EQ(Routes(pool), (Routes_{"/admin/update"})) << "kept, not counted done by the client-made 607";
    EXPECT_EQ(Stored(), (Routes_{"/admin/update"}));
    EXPECT_TRUE(f.backend.Requests("/admin/update").empty());
    EXPECT_EQ(f.backend.Requests("/public/score").size(), 1u);

    f.OpenSession("tok-1");
    // The same request goes out once a session is open, with the token of that moment, since none
    // was stored with it.
    auto later = pool.Flush();
    ASSERT_TRUE(f.Settle(later));
    EXPECT_TRUE(ResultOf(later));
    EXPECT_EQ(f.backend.Requests("/admin/update").at(0).Field("token"), "tok-1");
}

TEST(RequestsPool, TheSDKLoginReplaysParkedUserRequestsWithoutWaitingForItself) {
    BackendFixture f;
    f.backend.Answer("/custom_user_data/send", BackendAnswer::Success());
    // The shared pool is used because it is the one the login replays. If the replayed request
    // waited for the login while the login waited for the replay, neither would end and Settle
    // would fail.
    RequestsPool::Shared().AddRequest(Request("/custom_user_data/send", R"({"custom_user_data":"{}"})"));
    auto login = Pelnor::SDK::Init(true, false, false);
    ASSERT_TRUE(f.Settle(login));
    ASSERT_TRUE(login.IsResolved()) << MessageOf(RejectionOf(login));
    EXPECT_EQ(f.backend.Requests("/custom_user_data/send").size(), 1u);
    EXPECT_TRUE(RequestsPool::Shared().PooledRequests().empty());
}

TEST(RequestsPool, PastItsBoundTheOldestGoWithOneWarningPerBurst) {
    BackendFixture f;
    // A pool stored by a build without the bound may hold more.
    std::vector<std::shared_ptr<APIRequest>> stored;
    const auto max = static_cast<int64_t>(RequestsPool::MaxRequests);
    // The numbers run from 0 to max + 49. Loading keeps the newest max of them, so 0 to 49 go and
    // the head is 50.
    for (int64_t n = 0; n < max + 50; ++n) stored.push_back(Numbered(n));
    DataCache::CacheList<APIRequest>(RequestsPool::CACHE_KEY, stored, -1);
    LogCapture log;
    // Taking the log also empties it, so each call finds just the warnings since the call before.
    auto warnings = [&] {
        std::vector<std::string> found;
        for (const auto& [message, type] : log.Take())
            if (message.find("parked requests were dropped") != std::string::npos) found.push_back(message);
        return found;
    };
    RequestsPool pool;
    ASSERT_EQ(pool.PooledRequests().size(), RequestsPool::MaxRequests);
    EXPECT_EQ(NumberOf(pool.PooledRequests().front()), 50);
    // The warning is logged from a later frame and not during the load, so a frame has to run
    // before it can be found.
    f.host.RunFrames(1);
    ASSERT_EQ(warnings().size(), 1u);

    struct Burst {
        int parks;
        const char* warning;
    };
    int64_t next = max + 50;
    // After 25 parks next is max + 75, so the pool runs from 75 to max + 74. The 3 parks after
    // that move it to 78 and max + 77.
    for (const Burst& burst : {Burst{25, "25 parked requests were dropped"}, Burst{3, "3 parked requests"}}) {
        SCOPED_TRACE(burst.parks);
        for (int i = 0; i < burst.parks; ++i) pool.AddRequest(Numbered(next++));
        EXPECT_EQ(pool.PooledRequests().size(), RequestsPool::MaxRequests);
        EXPECT_EQ(NumberOf(pool.PooledRequests().front()), next - max);
        EXPECT_EQ(NumberOf(pool.PooledRequests().back()), next - 1);
        // The drops of a burst are added up until a frame runs, which is why 25 parks give one
        // warning that names 25.
        f.host.RunFrames(2);
        auto found = warnings();
        ASSERT_EQ(found.size(), 1u) << "one warning per burst";
        EXPECT_NE(found[0].find(burst.warning), std::string::npos) << found[0];
    }
    // The bound must hold in the store too: a fresh pool has to load the same newest requests with
    // the same head and tail.
    RequestsPool reopened;
    ASSERT_EQ(reopened.PooledRequests().size(), RequestsPool::MaxRequests);
    EXPECT_EQ(NumberOf(reopened.PooledRequests().front()), next - max);
    EXPECT_EQ(NumberOf(reopened.PooledRequests().back()), next - 1);
}

TEST(RequestsPool, APoolStoredAsItsRecordAloneLoadsAndKeepsItsForm) {
    BackendFixture f;
    // The record is written by hand with no journal beside it, and one entry has useAppSlug false
    // to show that the flag is read and not assumed.
    Engine::Prefs::SetString(
        RequestsPool::CACHE_KEY,
        R"({"data":[{"route":"/public/a","parameters":{"x":"1"},"useAppSlug":true},)"
        R"({"route":"/admin/b","parameters":{},"useAppSlug":false}],"lifetime":-1,"date":1700000000000})");
    ASSERT_TRUE(Engine::Prefs::Save());
    RequestsPool pool;
    ASSERT_EQ(Routes(pool), (Routes_{"/public/a", "/admin/b"}));
    EXPECT_FALSE(pool.PooledRequests()[1]->UseAppSlug());
    pool.AddRequest(Request("/public/c"));
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/admin/b", "/public/c"}));
    // The park of /public/c is in the journal alone, so Stored() sees three routes while the
    // record still has two.
    EXPECT_EQ(RecordRoutes(), (Routes_{"/public/a", "/admin/b"})) << "a park does not rewrite the record";

    // When the record is written again, it keeps the form it was read in.
    f.backend.Answer("/public/a", BackendAnswer::Success());
    f.backend.Answer("/public/c", BackendAnswer::Success());
    // No member is logged in, so /public/a and /public/c are sent and /admin/b is left as the
    // single pooled request.
    auto flush = pool.Flush();
    ASSERT_TRUE(f.Settle(flush));
    // This pool loads /admin/b and then parks /public/d. The journal was begun by another pool, so
    // it writes a new record with both instead of adding a line.
    RequestsPool other;  // a second pool writes the whole list
    other.AddRequest(Request("/public/d"));
    const std::string record = Engine::Prefs::GetString(RequestsPool::CACHE_KEY);
    auto parsed = JSONNode::Parse(record);
    ASSERT_TRUE(parsed && parsed->IsObject()) << record;
    EXPECT_EQ(JSONNode::ToLong(parsed["lifetime"]), -1);
    // The false flag of /admin/b survives being loaded and written again, next to the true of the
    // new request.
    EXPECT_EQ(parsed["data"].ToString(), R"([{"route":"/admin/b","parameters":{},"useAppSlug":false},)"
                                         R"({"route":"/public/d","parameters":{},"useAppSlug":true}])")
        << record;
}

TEST(RequestsPool, ATornLastLineIsDroppedAndTheNextParkStartsALineOfItsOwn) {
    BackendFixture f;
    {
        RequestsPool pool;
        for (const char* route : {"/public/a", "/public/b", "/public/c"}) pool.AddRequest(Request(route));
    }
    // What a kill in the middle of a write leaves.
    std::ofstream(JournalFile(), std::ios::binary | std::ios::app) << R"(+{"route":"/public/torn","param)";
    {
        RequestsPool reopened;
        // The unfinished line costs only itself; the complete parks before it are all loaded.
        EXPECT_EQ(Routes(reopened), (Routes_{"/public/a", "/public/b", "/public/c"}));
        // Added straight after the torn text, this park would become part of the same unreadable
        // line and be lost at the next load.
        reopened.AddRequest(Request("/public/d"));
    }
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b", "/public/c", "/public/d"}));
}

TEST(RequestsPool, AJournalLeftOverAnOlderRecordIsIgnored) {
    BackendFixture f;
    {
        RequestsPool pool;
        pool.AddRequest(Request("/public/a"));
        pool.AddRequest(Request("/public/b"));
        // Where a kill after the record was written whole but before its journal was begun anew
        // leaves the store.
        DataCache::CacheList<APIRequest>(RequestsPool::CACHE_KEY, pool.PooledRequests(), -1);
    }
    // The new record already holds both requests. Applying the old journal's parks on top of it
    // would list a request twice.
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b"}));
}

TEST(RequestsPool, AParkAfterALogoutStoresTheWholePoolAgain) {
    BackendFixture f;
    RequestsPool pool;
    pool.AddRequest(Request("/public/a"));
    pool.AddRequest(Request("/public/b"));
    // Only the stored record goes. The pool object still has /public/a and /public/b in memory.
    DataCache::RemoveAll();  // the pool's record goes at a logout
    // A journal whose record is gone must load as nothing, or requests from before the logout
    // would come back.
    EXPECT_EQ(Stored(), Routes_{});
    // The pool finds its record missing and writes its whole list. A journal line for /public/c
    // alone would have no record to build on.
    pool.AddRequest(Request("/public/c"));
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b", "/public/c"}));
    EXPECT_EQ(RecordRoutes(), (Routes_{"/public/a", "/public/b", "/public/c"}));
}

TEST(RequestsPool, TwoPoolsOnOneStoreLeaveTheLastWritersList) {
    BackendFixture f;
    RequestsPool first;
    first.AddRequest(Request("/public/a"));
    first.AddRequest(Request("/public/b"));
    // Built after two parks, this pool starts with /public/a and /public/b. From here on each pool
    // keeps its own list and does not see the other's parks.
    RequestsPool second;
    second.AddRequest(Request("/public/c"));
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b", "/public/c"}));
    // The store was last written by the other pool, so this one replaces it with its own list.
    // That list never had /public/c, which therefore leaves the store.
    first.AddRequest(Request("/public/d"));
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b", "/public/d"}));
    // The same happens the other way round: /public/c returns from the second pool's memory and
    // /public/d goes. The lists are never merged.
    second.AddRequest(Request("/public/e"));
    EXPECT_EQ(Stored(), (Routes_{"/public/a", "/public/b", "/public/c", "/public/e"}));
}
