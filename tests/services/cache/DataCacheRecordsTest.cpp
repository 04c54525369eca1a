// The record layer: stored text checked exactly, lifetimes on the manual clock, environment keys,
// logout lists, corrupt records, conversion into records, and writes from worker threads.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Host.h"
#include "engine/prefs/Prefs.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/TempFolder.h"

using namespace Pelnor::Services::DevTools::Cache;
using namespace Pelnor::Libs::JSON;
using Engine::Prefs;
using ENV = DataCache::ENVIRONMENT;

namespace {

// Record class for the conversion tests. The id is not part of ToJSON, so it can only come from
// the dictionary key given to the two-argument Init.
class Fighter : public JSONBasedClass {
public:
    std::string name;
    int32_t wins = 0;
    std::string id;
    Fighter() = default;
    Fighter(std::string n, int32_t w) : name(std::move(n)), wins(w) {}
    using JSONBasedClass::Init;
    // A member missing from the JSON keeps its present value: {"wins":2} on a new Fighter leaves
    // the name empty.
    void Init(const JSONObjectPtr& json) override {
        if (json->Has("name")) name = JSONNode::ToText(json["name"]);
        if (json->Has("wins")) wins = JSONNode::ToInt(json["wins"]);
    }
    void Init(const JSONObjectPtr& json, const std::string& key) override {
        Init(json);
        id = key;
    }
    JSONObjectPtr ToJSON() const override {
        JSONObjectPtr o(std::make_shared<JSONObject>());
        o->Add("name", JSONNodePtr(name));
        o->Add("wins", JSONNodePtr(wins));
        return o;
    }
};

// Drops the memory and closes the store, so that the next read has to come from the file. Without
// it a record that was never stored would still be answered from memory.
void Restart() {
    Prefs::Close();
    DataCache::ResetForTests();
}

std::string Stored(const std::string& key) {
    return Prefs::GetString(key, "<absent>");
}

JSONArrayPtr Array(std::string_view text) {
    return JSON::Parse(text).AsArray();
}

// The dispatcher exists from the game's start, so work handed to it runs at the next frame.
void StartDispatcher() {
    Pelnor::Tools::Runtime::MainThreadExecutor::initMainThread(false);
}

// Runs `work` on another thread and waits for it.
template <class F>
void OnWorker(F&& work) {
    std::thread worker(std::forward<F>(work));
    worker.join();
}

}  // namespace

TEST(DataCacheRecords, ValueRecordTextIsExactAndLastsForEver) {
    TestHost host;
    Platform::ManualClock clock;
    // The manual clock moves only when advanced, so the date in the stored text is known in
    // advance.
    const std::string date = std::to_string(clock.Now());
    DataCache::CacheValue("score", 3);
    EXPECT_EQ(Stored("score"), R"({"data":[{"value":3}],"lifetime":-1,"date":)" + date + "}");
    EXPECT_EQ(Stored("key_for_keys"), R"(["score"])");
    EXPECT_EQ(DataCache::GetValue("score").AsInt(), 3);

    // 400 days are 34560000000 ms, beyond 32 bits, hence the int64_t in the product.
    clock.AdvanceMs(int64_t{400} * 86400000);
    Restart();
    EXPECT_EQ(DataCache::GetValue("score").AsInt(), 3);
    EXPECT_EQ(DataCache::GetValue("absent", JSONNodePtr("d")).Value(), "d");
}

TEST(DataCacheRecords, ExpiredRecordIsStillHandedOut) {
    TestHost host;
    Platform::ManualClock clock;
    DataCache::CacheJSONArray("news", Array("[1,2]"), 10, TIME_UNIT::Seconds);
    EXPECT_EQ(Stored("news"),
              R"({"data":[1,2],"lifetime":10000,"date":)" + std::to_string(clock.Now()) + "}");
    clock.AdvanceMs(9999);
    EXPECT_EQ(DataCache::GetJSONArray("news").ToString(), "[1,2]");

    // The age is now 10000 ms, equal to the lifetime, and the record is expired: it is valid only
    // while the age is below the lifetime.
    clock.AdvanceMs(1);
    for (bool fromStore : {false, true}) {
        SCOPED_TRACE(fromStore ? "read from the store" : "read from memory");
        if (fromStore) Restart();
        std::shared_ptr<CachedData> stale;
        // The plain result is null, but the out parameter still hands over the expired record, so
        // a caller may choose to show old data.
        EXPECT_EQ(DataCache::GetJSONArray("news", stale), nullptr);
        ASSERT_NE(stale, nullptr);
        EXPECT_FALSE(stale->IsValid());
        EXPECT_EQ(stale->Data().ToString(), "[1,2]");
        EXPECT_EQ(DataCache::GetValue("news", JSONNodePtr(-1)).AsInt(), -1);
    }
}

TEST(DataCacheRecords, StoreKeysCarryTheEnvironment) {
    TestHost host;
    struct Case {
        std::string key;
        std::optional<ENV> environment;
        std::string storeKey;
    };
    // LOCAL puts its name before the key, while production and no environment use the key as it
    // is. Two keys stay the same in both environments; the logout list's own key does not, which
    // gives each environment its own list.
    const std::vector<Case> cases = {
        {"k", std::nullopt, "k"},
        {"k", ENV::PRODUCTION, "k"},
        {"k", ENV::LOCAL, "LOCAL_k"},
        {"SYMBOLS", ENV::LOCAL, "SYMBOLS"},
        {"WORKSPACE_SETTINGS", ENV::LOCAL, "WORKSPACE_SETTINGS"},
        {"key_for_keys", ENV::LOCAL, "LOCAL_key_for_keys"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataCache::GetCacheKey(c.key, c.environment), c.storeKey) << c.key;
}

TEST(DataCacheRecords, EnvironmentsNeverAnswerForEachOther) {
    TestHost host;
    DataCache::CacheValue("k", "local", -1, TIME_UNIT::Milliseconds, false, ENV::LOCAL);
    EXPECT_EQ(DataCache::GetValue("k"), nullptr);  // production has no such record
    DataCache::CacheValue("k", "prod");
    DataCache::CacheValue("p", "prod");
    EXPECT_EQ(DataCache::GetValue("k", nullptr, false, ENV::LOCAL).Value(), "local");
    EXPECT_EQ(DataCache::GetValue("k").Value(), "prod");
    // One logout list per environment.
    EXPECT_EQ(Stored("LOCAL_key_for_keys"), R"(["k"])");
    EXPECT_EQ(Stored("key_for_keys"), R"(["k","p"])");
    EXPECT_TRUE(Stored("LOCAL_k").find("\"local\"") != std::string::npos);

    // After the restart RemoveAll has only the stored list to go by. It takes LOCAL_k and leaves
    // an empty list behind, and the production record under the same key stays.
    Restart();
    DataCache::RemoveAll(ENV::LOCAL);
    EXPECT_FALSE(Prefs::HasKey("LOCAL_k"));
    EXPECT_EQ(Stored("LOCAL_key_for_keys"), "[]");
    EXPECT_EQ(DataCache::GetValue("k").Value(), "prod");
    EXPECT_EQ(Stored("key_for_keys"), R"(["k","p"])");
}

TEST(DataCacheRecords, CorruptRecordIsLoggedAndRemoved) {
    TestHost host;
    using Pelnor::Services::UI::ZenthicConsole::KernixLog;
    KernixLog::consoleTagEnablerObject()->EnableTag(KernixLog::LogSource::Kernix, true);
    // The damage sits at different depths: a root that is an array or a string, text that is no
    // JSON, and a proper object whose data text does not parse.
    const std::vector<std::string> corrupt = {"[]", "not json", R"({"data":"]"})", R"("text")"};
    for (const auto& text : corrupt) {
        SCOPED_TRACE(text);
        // Written past DataCache, so the logout entry has to be planted too, and the reset keeps
        // an earlier round's memory from answering.
        Prefs::SetString("bad", text);
        Prefs::SetString("key_for_keys", R"(["bad"])");
        DataCache::ResetForTests();
        LogCapture log;
        EXPECT_EQ(DataCache::GetJSONArray("bad"), nullptr);
        bool logged = false;
        for (const auto& [message, type] : log.Take())
            logged |= message.find("Error : ") != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_FALSE(Prefs::HasKey("bad"));
        EXPECT_EQ(Stored("key_for_keys"), "[]");
    }
    // Missing members are not corrupt: such a record is never valid and stays stored.
    Prefs::SetString("partial", R"({"date":5})");
    std::shared_ptr<CachedData> record;
    EXPECT_EQ(DataCache::GetJSONArray("partial", record), nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(Prefs::HasKey("partial"));
}

TEST(DataCacheRecords, SingleObjectDataReadsAsOneElementArray) {
    TestHost host;
    // The lifetime of -1 keeps the age out of it, so the date of 0 does not matter.
    Prefs::SetString("one", R"({"data":{"value":4},"lifetime":-1,"date":0})");
    EXPECT_EQ(DataCache::GetJSONArray("one").ToString(), R"([{"value":4}])");
    EXPECT_EQ(DataCache::GetValue("one").AsInt(), 4);
    // A JSON text as data is parsed.
    Prefs::SetString("text", R"({"data":"[{\"value\":5}]","lifetime":-1,"date":0})");
    EXPECT_EQ(DataCache::GetValue("text").AsInt(), 5);
}

TEST(DataCacheRecords, LogoutListHoldsEachKeyOnce) {
    TestHost host;
    DataCache::CacheValue("a", 1);
    DataCache::CacheValue("a", 2);
    // The true keeps this key off the logout list, so RemoveAll below, which goes by that list,
    // leaves the record alone.
    DataCache::CacheValue("kept", 3, -1, TIME_UNIT::Milliseconds, true);
    DataCache::CacheValue("b", 4);
    EXPECT_EQ(Stored("key_for_keys"), R"(["a","b"])");
    DataCache::RemoveOne("a");
    EXPECT_EQ(Stored("key_for_keys"), R"(["b"])");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(DataCache::GetValue("a"), nullptr);

    DataCache::RemoveAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(DataCache::GetValue("kept").AsInt(), 3);
    EXPECT_TRUE(DataCache::GetKeysToRemove().empty());
}

TEST(DataCacheRecords, MemoryHitReturnsACopy) {
    TestHost host;
    DataCache::CacheJSONArray("list", Array("[1]"));
    JSONArrayPtr copy = DataCache::GetJSONArray("list");
    // Changes the returned array only; were it the cached one, the next read would give [1,2].
    copy->Add(JSONNodePtr(2));
    EXPECT_EQ(DataCache::GetJSONArray("list").ToString(), "[1]");
}

TEST(DataCacheRecords, RecordsConvertOnceAndKeepTheirObjects) {
    TestHost host;
    // The null entry is left out: three pointers in, two objects stored.
    DataCache::CacheList<Fighter>(
        "fighters", {std::make_shared<Fighter>("Aiko", 2), nullptr, std::make_shared<Fighter>("Kenji", 5)});
    // 60 characters reach to the closing bracket of the data; the date behind it comes from a
    // running clock here and cannot be foretold.
    EXPECT_EQ(Stored("fighters").substr(0, 60),
              R"({"data":[{"name":"Aiko","wins":2},{"name":"Kenji","wins":5}])");
    Restart();

    std::shared_ptr<CachedData> record;
    auto first = DataCache::GetOne<Fighter>("fighters", record);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Aiko");
    // Just read from the store, yet FromCache is false once the data has been converted to
    // Fighter; without a conversion, as in the ClearLists test, it is true.
    EXPECT_FALSE(record->FromCache());
    // Pointers are compared: the second read gives the same object, so the conversion is done once
    // and a change to a Fighter is seen by later readers.
    EXPECT_EQ(DataCache::GetOne<Fighter>("fighters"), first);
    auto list = DataCache::GetList<Fighter>("fighters");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], first);
    EXPECT_EQ((*list)[1]->wins, 5);

    DataCache::CacheOne<Fighter>("champion", std::make_shared<Fighter>("Aiko", 9));
    EXPECT_EQ(DataCache::GetOne<Fighter>("champion")->wins, 9);
    DataCache::CacheList<Fighter>("champion", std::nullopt);
    EXPECT_FALSE(Prefs::HasKey("champion"));
    EXPECT_EQ(DataCache::GetOne<Fighter>("champion"), nullptr);
}

TEST(DataCacheRecords, DictionariesRoundTrip) {
    TestHost host;
    Platform::Dictionary<std::string, int32_t> counts;
    counts["b"] = 2;
    counts["a"] = 1;
    DataCache::CacheDictionary("counts", counts);
    EXPECT_EQ(DataCache::GetJSONObject("counts").ToString(), R"({"b":2,"a":1})");

    DataCache::RecordDictionary<Fighter> byName;
    byName["aiko"] = std::make_shared<Fighter>("Aiko", 2);
    DataCache::CacheDictionary("byName", byName);
    DataCache::ListedRecordDictionary<Fighter> teams;
    teams["red"] = {std::make_shared<Fighter>("Aiko", 2), std::make_shared<Fighter>("Kenji", 1)};
    teams["blue"] = {};
    DataCache::CacheListedDictionary("teams", teams);
    DataCache::CacheDictionary("teamsAsValues", teams);  // lists are not values: left out
    EXPECT_EQ(DataCache::GetJSONObject("teamsAsValues").ToString(), "{}");
    Restart();

    auto readByName = DataCache::GetDictionary<Fighter>("byName");
    ASSERT_TRUE(readByName.has_value());
    EXPECT_EQ(readByName->at("aiko")->wins, 2);
    // The stored text has no id, so this proves that the keyed Init was called with the entry's
    // key.
    EXPECT_EQ(readByName->at("aiko")->id, "aiko");
    auto readTeams = DataCache::GetListedDictionary<Fighter>("teams");
    ASSERT_TRUE(readTeams.has_value());
    EXPECT_EQ(readTeams->Keys(), std::vector<std::string>{"red"});  // an empty list gets no entry
    EXPECT_EQ(readTeams->at("red")[1]->name, "Kenji");
    EXPECT_FALSE(DataCache::GetDictionary<Fighter>("absent").has_value());
}

TEST(DataCacheRecords, ClearListsReadsAgainFromTheStore) {
    TestHost host;
    DataCache::CacheValue("v", 1);
    std::shared_ptr<CachedData> before, after;
    // Holding the old record keeps its address in use, so the new one cannot land there and the
    // comparison of the pointers means something.
    DataCache::GetJSONArray("v", before);
    DataCache::ClearLists();
    DataCache::GetJSONArray("v", after);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(before, after);
    EXPECT_TRUE(after->FromCache());
}

TEST(DataCacheRecords, WorkerWriteIsReadableAtOnceAndStoredAfterTheNextFrame) {
    TestHost host;
    StartDispatcher();
    Platform::ManualClock clock;
    OnWorker([] { DataCache::CacheValue("fromWorker", 7); });
    EXPECT_EQ(DataCache::GetValue("fromWorker").AsInt(), 7);
    // Memory answers at once, but the store is written on the main thread, and the queued step has
    // not run before the frame.
    EXPECT_FALSE(Prefs::HasKey("fromWorker"));
    host.RunFrames(1);
    EXPECT_EQ(Stored("fromWorker"),
              R"({"data":[{"value":7}],"lifetime":-1,"date":)" + std::to_string(clock.Now()) + "}");
    EXPECT_EQ(Stored("key_for_keys"), R"(["fromWorker"])");
}

TEST(DataCacheRecords, RemovalCancelsAQueuedWrite) {
    TestHost host;
    StartDispatcher();
    OnWorker([] { DataCache::CacheValue("gone", 1); });
    DataCache::RemoveOne("gone");  // nothing stored yet, but the write is on its way
    // Were the queued write still alive, it would bring the record back in one of these frames.
    host.RunFrames(2);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Stored("key_for_keys"), "[]");
    EXPECT_EQ(DataCache::GetValue("gone"), nullptr);

    // A removal from a worker, then the record stored again: the new record stays.
    DataCache::CacheValue("back", 1);
    OnWorker([] { DataCache::RemoveOne("back"); });
    EXPECT_EQ(DataCache::GetValue("back"), nullptr);  // not read back from the store meanwhile
    // The worker's removal is still queued when the new value is written; run blindly in the next
    // frame, it would delete the 2.
    DataCache::CacheValue("back", 2);
    host.RunFrames(2);
    Restart();
    EXPECT_EQ(DataCache::GetValue("back").AsInt(), 2);
}

// Each host starts with an empty record memory, except that the first one takes over what was
// cached before it existed: the store step queued then must still write.
TEST(DataCacheRecords, AWriteQueuedBeforeTheFirstHostIsStoredByIt) {
    // Declared first and so destroyed last: the folder has to outlive the store file opened in it.
    TempFolder folder;
    Prefs::SetPath(folder.Path() / "prefs.db");
    Pelnor::Tools::Runtime::MainThreadExecutor::ResetForTests();
    // No host and no dispatcher exist yet, so the store step can only wait in the queue.
    OnWorker([] { DataCache::CacheValue("early", 3); });
    {
        Engine::Host host;  // not a TestHost, which drops the queues as a new run does
        StartDispatcher();
        host.RunFrames(2);
        EXPECT_EQ(DataCache::GetValue("early").AsInt(), 3);
        Restart();
        EXPECT_EQ(DataCache::GetValue("early").AsInt(), 3) << "in the store";
        Prefs::Close();
    }
    TestHost next;
    EXPECT_EQ(DataCache::GetValue("early"), nullptr) << "a later host starts empty";
}

TEST(DataCacheRecords, ThreadsShareTheMapSafely) {
    TestHost host;
    StartDispatcher();
    std::vector<std::thread> workers;
    workers.reserve(4);

    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                DataCache::CacheValue("shared", i);
                DataCache::CacheValue("own" + std::to_string(t), i);
                DataCache::GetValue("shared");
                // The keys are removed at 0, 50, 100 and 150 and written again in the next turn,
                // so the last write, 199, survives.
                if (i % 50 == 0) DataCache::RemoveOne("own" + std::to_string(t));
            }
        });
    }
    for (auto& w : workers) w.join();
    // One frame has to carry out the store steps of all four workers, in an order that leaves the
    // last state of each key.
    host.RunFrames(1);
    Restart();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(DataCache::GetValue("own" + std::to_string(t)).AsInt(), 199);
    // The last write of each thread to this key is 199, so whichever thread ends last, the result
    // is the same.
    EXPECT_EQ(DataCache::GetValue("shared").AsInt(), 199);
    EXPECT_EQ(DataCache::GetKeysToRemove().size(), 5u);
}

TEST(DataCacheRecords, ConversionsMoveValuesIntoTheKeyValueLayer) {
    TestHost host;
    DataCache::CacheValue("i", 12);
    // The record with its data, lifetime and date gives way to a bare integer, which Prefs::GetInt
    // can read.
    DataCache::ConvertIntKey("i");
    EXPECT_EQ(Prefs::GetInt("i", -1), 12);

    JSONObjectPtr dict = JSON::Parse(R"({"value":{"x":1,"y":[2]}})").AsObject();
    DataCache::CacheJSONObject("d", dict);
    // The dictionary is taken from the value member and split into two parallel lists: x goes with
    // 1 and y with [2].
    DataCache::ConvertDictionaryKey("d");
    EXPECT_EQ(Stored("d"), R"({"keys":["x","y"],"values":[1,[2]]})");

    DataCache::CacheValue("l", JSON::Parse(R"(["a","b"])"));
    DataCache::ConvertListKey("l");
    // The parentheses around the expected vector keep the comma in its braces from splitting the
    // macro's arguments.
    EXPECT_EQ((DataCache::GetObject<std::vector<std::string>>("l")), (std::vector<std::string>{"a", "b"}));

    DataCache::ConvertIntKey("missing");  // logged, nothing written
    EXPECT_FALSE(Prefs::HasKey("missing"));
}
