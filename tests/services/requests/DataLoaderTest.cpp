// The cache-first loader against the fake backend: records that answer without traffic, the
// bypass road, stale and static answers while the fetch runs, the offline rule, pooling on an
// unreachable host, and answers that are the caller's own.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "services/requests/DataLoader.h"
#include "services/requests/RequestsPool.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools;
using namespace Pelnor::Libs::JSON;
using Cache::DataCache;
using Cache::TIME_UNIT;
using Pelnor::Tools::KernixData::KernixStaticData;
using Request::RequestHandler;
using Request::RequestsPool;

namespace {

// Both members are optional on the way in and both are written on the way out. An answer of
// {"id":"b"} therefore goes into the cache as {"id":"b","points":0}, and the stored text the tests
// compare depends on that.
class Score : public JSONBasedClass {
public:
    std::string id;
    int32_t points = 0;
    using JSONBasedClass::Init;
    void Init(const JSONObjectPtr& json) override {
        // Has guards each read, so an absent member leaves the field at its current value instead
        // of converting a node that is not there.
        if (json->Has("id")) id = JSONNode::ToText(json["id"]);
        if (json->Has("points")) points = JSONNode::ToInt(json["points"]);
    }
    JSONObjectPtr ToJSON() const override {
        JSONObjectPtr o(std::make_shared<JSONObject>());
        o->Add("id", JSONNodePtr(id));
        o->Add("points", JSONNodePtr(points));
        return o;
    }
};

// A record that knows itself again by id and keeps the best score.
class Best : public Score {
public:
    // The cast gives null for a null pointer and for a record of another type, and both count as
    // "not the same". Only the id is compared; the points may differ, which is what makes a merge
    // possible.
    bool IsSame(const JSONBasedClass* other) override {
        auto* o = dynamic_cast<const Best*>(other);
        return o && o->id == id;
    }
    // The cast is dereferenced without a check, so `other` has to be a Best. IsSame returns true
    // only for one, so it must be asked first. Points never go down: 5 merged with a fetched 2
    // stays 5.
    bool Update(const JSONBasedClass* other) override {
        points = std::max(points, dynamic_cast<const Best*>(other)->points);
        return true;
    }
};

JSONArrayPtr Array(const std::string& text) {
    return JSONNode::Parse(text).AsArray();
}

// A null array becomes a readable marker, so a comparison on an answer that never came fails with
// text instead of crashing.
std::string Text(const JSONArrayPtr& array) {
    return array ? array->ToString() : "<none>";
}

// Reads a promise that has already settled. The handler writes to a local through a reference, so
// it has to run inside the Then call; settle the promise first. A rejected promise leaves T{},
// which is null for a pointer and empty for a list, so a test that must tell rejection from an
// empty answer has to check the state as well.
template <class T>
T ValueOf(const Platform::Promise<T>& promise) {
    T value{};
    promise.Then([&](const T& v) { value = v; });
    return value;
}

// The record's data as text, valid or not.
std::string RecordText(const std::string& key) {
    std::shared_ptr<Cache::CachedData> record;
    // The result of the call is ignored on purpose of the helper: an expired record is still
    // handed out through `record`, and its text is what the tests want to see.
    DataCache::GetJSONArray(key, record);
    return record && record->Data() ? record->Data()->ToString() : "<none>";
}

// Drops the cache's memory and closes the preferences, so the next read has to come from what was
// stored. Anything that lived only in memory is gone after this.
void Restart() {
    Engine::Prefs::Close();
    DataCache::ResetForTests();
}

}  // namespace

TEST(DataLoader, AValidRecordAnswersWithoutTrafficAndWithItsOwnCopy) {
    BackendFixture f;
    f.backend.Answer("/public/news", BackendAnswer::Success(R"({"news":["fresh"]})"));
    // A lifetime of one hour keeps the record valid for the whole test without a manual clock.
    DataCache::CacheJSONArray("NEWS", Array(R"(["kept"])"), 1, TIME_UNIT::Hours);
    // The first pass reads the record from memory, the second after a restart from the store. Both
    // roads must hand out a copy, because the edit below would otherwise show up in the record.
    for (bool fromStore : {false, true}) {
        if (fromStore) Restart();
        auto news = DataLoader::GetJSONArray("/public/news", {.dataKey = "news", .cacheKey = "NEWS"});
        // No frame has run since the call, so a resolved promise here means that the record
        // answered within the call itself.
        ASSERT_TRUE(news.IsResolved());
        JSONArrayPtr answer = ValueOf(news);
        EXPECT_EQ(Text(answer), R"(["kept"])");
        // Editing the answer leaves the record as it was.
        answer->Add(JSONNodePtr("edited"));
        EXPECT_EQ(RecordText("NEWS"), R"(["kept"])")
            << (fromStore ? "first read from the store" : "from memory");
    }
    // A request sent by mistake would need some frames to reach the backend. Without them an empty
    // request list would prove nothing.
    f.host.RunFrames(5);
    EXPECT_TRUE(f.backend.Requests().empty());
}

TEST(DataLoader, BypassSendsEvenWithAValidRecordAndStoresTheAnswer) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/news", BackendAnswer::Success(R"({"news":["fresh"]})"));
    // A valid record and static data are both at hand, so either could answer without traffic.
    // Getting "fresh" shows that forceReset passes over the two of them.
    DataCache::CacheJSONArray("NEWS", Array(R"(["kept"])"), 1, TIME_UNIT::Hours);
    KernixStaticData::Instance()->Set("Data/news", R"(["static"])");
    auto news = DataLoader::GetJSONArray("/admin/news", {.dataKey = "news",
                                                         .cacheKey = "NEWS",
                                                         .pathInStreamingAssets = "Data/news",
                                                         .adminUse = true,
                                                         .forceReset = true});
    ASSERT_TRUE(f.Settle(news));
    ASSERT_TRUE(news.IsResolved()) << MessageOf(RejectionOf(news));
    EXPECT_EQ(Text(ValueOf(news)), R"(["fresh"])");
    EXPECT_EQ(f.backend.Requests("/admin/news").size(), 1u);
    // The bypass skips reading the record, not writing it: the fetched array replaces "kept".
    EXPECT_EQ(RecordText("NEWS"), R"(["fresh"])");
}

TEST(DataLoader, AnExpiredRecordAnswersAtOnceAndStaysWhenTheFetchFails) {
    BackendFixture f;
    // The clock is put in place before the record is cached, so the record's date and its later
    // expiry are measured on the same clock. The lifetime is 1 s and the clock moves 2000 ms,
    // which leaves the record expired by a second.
    Platform::ManualClock clock;
    // The .invalid domain is reserved and never resolves, so the refresh fails at name lookup
    // without depending on any server.
    RequestHandler::SetServerURLForTests("http://backend.invalid");
    DataCache::CacheJSONArray("NEWS", Array(R"(["stale"])"), 1, TIME_UNIT::Seconds);
    // The stored text holds the lifetime and the date next to the data. Comparing the whole of it
    // at the end shows that a failed refresh does not renew the date either.
    const std::string stored = Engine::Prefs::GetString("NEWS", "");
    clock.AdvanceMs(2000);
    LogCapture log;
    auto news = DataLoader::GetJSONArray("/public/news", {.dataKey = "news", .cacheKey = "NEWS"});
    ASSERT_TRUE(news.IsResolved());
    EXPECT_EQ(Text(ValueOf(news)), R"(["stale"])");
    // The failed refresh is reported in the log, and the record is left as it was.
    ASSERT_TRUE(RunFramesUntil(f.host, [&] {
        return log.Contains("the refresh of /public/news failed", Engine::EngineLogType::Warning);
    }));
    EXPECT_TRUE(log.Contains("Cannot resolve destination host", Engine::EngineLogType::Warning));
    EXPECT_EQ(Engine::Prefs::GetString("NEWS", ""), stored);
}

TEST(DataLoader, StaticDataAnswersAtOnceAndASuccessfulFetchReplacesIt) {
    BackendFixture f;
    Platform::ManualClock clock;
    f.backend.Answer("/public/news", BackendAnswer::Success(R"({"news":["fresh"]})"));
    KernixStaticData::Instance()->Set("Data/news", R"(["static"])");
    auto news = DataLoader::GetJSONArray(
        "/public/news", {.dataKey = "news", .cacheKey = "NEWS", .pathInStreamingAssets = "Data/news"});
    ASSERT_TRUE(news.IsResolved());
    EXPECT_EQ(Text(ValueOf(news)), R"(["static"])");
    // The call names no lifetime, so the record gets 10800000 ms, which is 3 hours (3 × 3600 ×
    // 1000). The date can be compared exactly because the manual clock is not advanced in this
    // test.
    EXPECT_EQ(Engine::Prefs::GetString("NEWS", ""),
              R"({"data":["static"],"lifetime":10800000,"date":)" + std::to_string(clock.Now()) + "}");
    // The promise settled with the static data and will not change, so the end of the fetch is
    // seen by polling the record.
    ASSERT_TRUE(RunFramesUntil(f.host, [&] { return RecordText("NEWS") == R"(["fresh"])"; }));
    EXPECT_EQ(f.backend.Requests("/public/news").size(), 1u);
}

TEST(DataLoader, ANonPublicRouteStaysOfflineWithoutTraffic) {
    BackendFixture f;
    f.backend.Answer("/news", BackendAnswer::Success(R"({"news":[1]})"));
    // The route lacks the /public/ prefix, and no application or session has been set up. Pooling
    // is asked for so that the last check means something: a call refused as offline must not be
    // parked for later.
    auto array = DataLoader::GetJSONArray("/news", {.dataKey = "news", .poolRequest = true});
    auto object = DataLoader::GetInternetObject("/news", {.poolRequest = true});
    ASSERT_TRUE(array.IsRejected());
    ASSERT_TRUE(object.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(array)), "OFFLINE SELECTED");
    EXPECT_EQ(MessageOf(RejectionOf(object)), "SETUP NO INTERNET");
    // The static data still answers first.
    KernixStaticData::Instance()->Set("Data/news", "[2]");
    // The same kind of route now resolves, because static data is looked up before the offline
    // rule rejects the call.
    EXPECT_EQ(Text(ValueOf(DataLoader::GetJSONArray("/news", {.pathInStreamingAssets = "Data/news"}))),
              "[2]");
    f.host.RunFrames(5);
    EXPECT_TRUE(f.backend.Requests().empty());
    EXPECT_TRUE(RequestsPool::Shared().PooledRequests().empty());
}

TEST(DataLoader, RecordsFromTheAnswerData) {
    BackendFixture f;
    f.backend.Answer("/public/best", BackendAnswer::Success(R"({"best":{"id":"a","points":7},"other":3})"));
    f.backend.Answer("/public/list",
                     BackendAnswer::Success(R"({"scores":[{"id":"a","points":1},{"id":"b"}]})"));
    // Three outcomes from one answer: "best" is an object and becomes a record, "missing" is not
    // in the data, and "other" is the number 3, which cannot become a record.
    auto one = DataLoader::GetOne<Score>("/public/best", {.dataKey = "best"});
    auto none = DataLoader::GetOne<Score>("/public/best", {.dataKey = "missing"});
    auto notObject = DataLoader::GetOne<Score>("/public/best", {.dataKey = "other"});
    auto list = DataLoader::GetList<Score>("/public/list", {.dataKey = "scores", .cacheKey = "SCORES"});
    auto noKey = DataLoader::GetList<Score>("/public/list");
    for (auto* p : {&one, &none, &notObject}) ASSERT_TRUE(f.Settle(*p));
    ASSERT_TRUE(f.Settle(list));
    ASSERT_TRUE(f.Settle(noKey));
    ASSERT_NE(ValueOf(one), nullptr);
    EXPECT_EQ(ValueOf(one)->points, 7);
    // ValueOf would give null for a rejected promise too, so the state is checked first: an absent
    // key is an answer without a record, not an error.
    EXPECT_TRUE(none.IsResolved());
    EXPECT_EQ(ValueOf(none), nullptr);
    EXPECT_EQ(ValueOf(notObject), nullptr);
    ASSERT_EQ(ValueOf(list).size(), 2u);
    EXPECT_EQ(ValueOf(list)[1]->id, "b");
    // The list is stored through the records' ToJSON and not as the raw answer, which is why "b"
    // has gained "points":0.
    EXPECT_EQ(RecordText("SCORES"), R"([{"id":"a","points":1},{"id":"b","points":0}])");
    EXPECT_EQ(MessageOf(RejectionOf(noKey)), "dataKey should be defined");

    // The stored list answers next time, as new records the caller may change freely.
    auto again = DataLoader::GetList<Score>("/public/list", {.dataKey = "scores", .cacheKey = "SCORES"});
    ASSERT_TRUE(again.IsResolved());
    ValueOf(again)[0]->points = 99;
    EXPECT_EQ(RecordText("SCORES"), R"([{"id":"a","points":1},{"id":"b","points":0}])");
    EXPECT_EQ(f.backend.Requests("/public/list").size(), 2u);  // the one above and the data-key failure
}

TEST(DataLoader, AFetchedListMergesIntoTheRecordsItKnows) {
    BackendFixture f;
    Platform::ManualClock clock;
    // The answer overlaps the cached list in "a" only. It brings a lower score for "a", adds "c"
    // and leaves out "b", so one fetch covers the update, the insertion and the removal.
    f.backend.Answer("/public/best",
                     BackendAnswer::Success(R"({"best":[{"id":"a","points":2},{"id":"c","points":4}]})"));
    DataCache::CacheJSONArray("BEST", Array(R"([{"id":"a","points":5},{"id":"b","points":1}])"), 1,
                              TIME_UNIT::Seconds);
    clock.AdvanceMs(2000);
    auto stale = DataLoader::GetList<Best>("/public/best", {.dataKey = "best", .cacheKey = "BEST"});
    ASSERT_TRUE(stale.IsResolved());
    // The expired list answers first, with "a" and "b" as cached; the merge happens later, during
    // the fetch.
    EXPECT_EQ(ValueOf(stale).size(), 2u);
    ASSERT_TRUE(
        RunFramesUntil(f.host, [&] { return RecordText("BEST").find("\"c\"") != std::string::npos; }));
    // "a" is matched by IsSame and Update keeps max(5, 2) = 5, "b" is dropped because the answer
    // does not list it, and "c" is taken over as it came.
    EXPECT_EQ(RecordText("BEST"), R"([{"id":"a","points":5},{"id":"c","points":4}])");
}

TEST(DataLoader, MapsFromTheRecordTheStaticDataOrTheAnswer) {
    BackendFixture f;
    f.backend.Answer("/public/table", BackendAnswer::Success(R"({"table":{"x":{"points":3}}})"));
    KernixStaticData::Instance()->Set("Data/table", R"({"s":{"points":1}})");
    auto first = DataLoader::GetMap<Score>(
        "/public/table", {.dataKey = "table", .cacheKey = "TABLE", .pathInStreamingAssets = "Data/table"});
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(ValueOf(first).Keys(), std::vector<std::string>{"s"});
    // A map is kept as an array with the whole object as its one element, so it fits the same
    // array record as a list. The value has no "id", which Score::ToJSON would have written, so it
    // is stored as it was answered.
    ASSERT_TRUE(RunFramesUntil(f.host, [&] { return RecordText("TABLE") == R"([{"x":{"points":3}}])"; }))
        << RecordText("TABLE");
    // No static path is given this time, so the entry "x" can only come from the record. The
    // request count of 1 confirms that no second fetch ran.
    auto second = DataLoader::GetMap<Score>("/public/table", {.dataKey = "table", .cacheKey = "TABLE"});
    ASSERT_TRUE(second.IsResolved());
    EXPECT_EQ(ValueOf(second).at("x")->points, 3);
    EXPECT_EQ(f.backend.Requests("/public/table").size(), 1u);
}

TEST(DataLoader, AnUnreachableHostParksThePooledRequestAcrossARestart) {
    BackendFixture f;
    RequestHandler::SetServerURLForTests("http://backend.invalid");
    auto params = JSONNode::Parse(R"({"score":3})").AsObject();
    // Two calls that fail in the same way and differ in poolRequest. Both callers still get the
    // error; parking does not turn the failure into a success.
    auto sent = DataLoader::GetInternetArray("/public/score",
                                             {.dataKey = "x", .parameters = params, .poolRequest = true});
    auto unpooled = DataLoader::GetInternetArray("/public/other", {.dataKey = "x"});
    ASSERT_TRUE(f.Settle(sent));
    ASSERT_TRUE(f.Settle(unpooled));
    EXPECT_EQ(MessageOf(RejectionOf(sent)), "Cannot resolve destination host");
    EXPECT_EQ(MessageOf(RejectionOf(unpooled)), "Cannot resolve destination host");
    Restart();
    // Read after the restart, so the entry comes from the store. A size of 1 shows that the call
    // without poolRequest was not parked.
    auto stored = DataCache::GetList<Request::APIRequest>(RequestsPool::CACHE_KEY);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0]->Route(), "/public/score");
    EXPECT_EQ((*stored)[0]->Parameters()->ToString(), R"({"score":3})");
}

TEST(DataLoader, APooledCallBeforeAnyLoginReplaysAParkedUserRequestAndBothSettle) {
    BackendFixture f;
    f.backend.Answer("/custom_user_data/send", BackendAnswer::Success());
    f.backend.Answer("/public/news", BackendAnswer::Success(R"({"news":[{"n":1}]})"));
    f.backend.Answer("/custom_user_data/get", BackendAnswer::Success());
    RequestsPool::Shared().AddRequest(std::make_shared<Request::APIRequest>("/custom_user_data/send"));
    // The replay's user request waits for the SDK login, and that login replays the pool too.
    auto news = DataLoader::GetInternetArray("/public/news", {.dataKey = "news", .poolRequest = true});
    // The limit of 3000 ms is well below Settle's default of 10000, so two promises waiting for
    // each other fail the test quickly.
    ASSERT_TRUE(f.Settle(news, 3000)) << "the pooled call and the login waited for each other";
    ASSERT_TRUE(news.IsResolved()) << MessageOf(RejectionOf(news));
    EXPECT_EQ(Text(ValueOf(news)), R"([{"n":1}])");
    EXPECT_TRUE(RequestsPool::Shared().PooledRequests().empty());
    auto sent = f.backend.Requests();
    // Exactly two requests: the replay started by the call and the one started by the login must
    // not both send the parked request.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].route, "/custom_user_data/send") << "the parked request goes first, once";
    EXPECT_EQ(sent[1].route, "/public/news");

    auto later = RequestHandler::Post("/custom_user_data/get");
    ASSERT_TRUE(f.Settle(later, 3000)) << "a later call of the run is not held back";
    EXPECT_TRUE(later.IsResolved()) << MessageOf(RejectionOf(later));
}

TEST(DataLoader, AParkedRequestKeepsTheParametersOfTheCall) {
    BackendFixture f;
    RequestHandler::SetServerURLForTests("http://backend.invalid");
    auto params = JSONNode::Parse(R"({"score":3})").AsObject();
    auto sent = DataLoader::GetInternetArray("/public/score",
                                             {.dataKey = "x", .parameters = params, .poolRequest = true});
    // The parameters are edited at two moments, during the call and after the parking. A copy
    // taken only when the request is parked would already hold 4.
    params["score"] = JSONNodePtr(4);  // while the call runs
    ASSERT_TRUE(f.Settle(sent));
    ASSERT_EQ(MessageOf(RejectionOf(sent)), "Cannot resolve destination host");
    params["score"] = JSONNodePtr(5);  // after it was parked
    params["extra"] = JSONNodePtr(true);
    const auto& parked = RequestsPool::Shared().PooledRequests();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0]->Parameters()->ToString(), R"({"score":3})");
    // The pool's memory and its stored list are checked separately, since either one could still
    // follow the caller's object.
    auto stored = DataCache::GetList<Request::APIRequest>(RequestsPool::CACHE_KEY);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at(0)->Parameters()->ToString(), R"({"score":3})");
}
