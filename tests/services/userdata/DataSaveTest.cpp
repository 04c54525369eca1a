// Custom user data: values in memory and in their records, the push after writes or time (which
// the offline rule keeps on the device), pulls from the fake backend, clears, and the key list
// across runs.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "services/userdata/DataSave.h"
#include "services/userdata/UserDataInfos.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::CustomUserData;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::MetaGame::UserDataInfos::UserDataInfos;

namespace Pelnor::Services::CustomUserData {
// Plays a restart of the application inside one test: prefs are closed, the cache's statics
// dropped and the values held in memory forgotten, so whatever is read afterwards can only come
// from the stored records.
struct DataSaveTestAccess {
    static int32_t Writes() { return DataSave::WritesSincePush(); }
    static void Restart() {
        Engine::Prefs::Close();
        DataCache::ResetForTests();
        DataSave::ForgetRun();
    }
};
}  // namespace Pelnor::Services::CustomUserData
namespace Pelnor::Services::MetaGame::UserDataInfos {
struct UserDataInfosTestAccess {
    static void Restart() {
        Engine::Prefs::Close();
        DataCache::ResetForTests();
        UserDataInfos::ForgetRun();
    }
};
}  // namespace Pelnor::Services::MetaGame::UserDataInfos

namespace {

// The "value" stored in a record.
std::string StoredValue(const std::string& key) {
    auto value = DataCache::GetValue(key, nullptr);
    // Text is given back without added quotes. DataSave keeps values as JSON text, so its string x
    // shows here with quotes around it, while the plain version string in the last test shows as
    // 1.4.0.
    return value ? Pelnor::Libs::JSON::JSONNode::ToText(value) : "<none>";
}

std::string KeyList() {
    auto list = DataCache::GetJSONArray(DataSave::CACHE_KEY);
    return list ? list->ToString() : "<none>";
}

// Writes `n` values and counts the pushes they caused (a push starts the write count again).
int Pushes(int n) {
    int pushes = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t before = DataSaveTestAccess::Writes();
        // Only three keys are written in turn, k0 to k2, so the limit is shown to count writes and
        // not distinct keys.
        DataSave::Set<int>("k" + std::to_string(i % 3), i);
        // A plain write raises the count, so a count that did not rise means a push restarted it.
        // The <= matters when a push comes on the first write after another push and the count is
        // the same before and after.
        if (DataSaveTestAccess::Writes() <= before) ++pushes;
    }
    return pushes;
}

}  // namespace

TEST(DataSave, TenWritesPushOnceAndThePushStaysOnTheDevice) {
    BackendFixture f;
    Platform::ManualClock clock;
    DataSave::Instance();
    EXPECT_EQ(Pushes(9), 0);
    EXPECT_EQ(Pushes(1), 1);
    EXPECT_EQ(Pushes(10), 1);
    // The push is refused by the loader's offline rule: nothing leaves the device.
    auto push = DataSave::Push();
    // No frame runs between the call and this check, so the promise has to be rejected already
    // when Push returns.
    ASSERT_TRUE(push.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(push)), "OFFLINE SELECTED");

    DataSave::SetMaxSetPush(std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(DataSave::SetPushEnabled());
    EXPECT_EQ(Pushes(25), 0);
    clock.AdvanceMs(29'000);
    // The clock has stood still since the last push, so this write comes 29 s after it and must
    // not push; the next one, at exactly 30 s, must. No frames run in between, so it is the write
    // that notices the elapsed time.
    EXPECT_EQ(Pushes(1), 0);
    clock.AdvanceMs(1'000);
    EXPECT_EQ(Pushes(1), 1) << "30 s after the last push";
    // With both limits off even a full minute causes no push. Setting the write limit to 2 below
    // turns pushing on again, and four writes give two pushes.
    DataSave::SetMaxTimePush(std::numeric_limits<int32_t>::max());
    clock.AdvanceMs(60'000);
    EXPECT_EQ(Pushes(3), 0);
    DataSave::SetMaxSetPush(2);
    EXPECT_EQ(Pushes(4), 2);
    // Frames give a delayed send the chance to reach the fake backend; without them an empty
    // request list would prove little.
    f.host.RunFrames(3);
    EXPECT_TRUE(f.backend.Requests().empty());
}

TEST(DataSave, ValuesLiveAsJsonTextInMemoryAndInTheirRecords) {
    BackendFixture f;
    EXPECT_EQ(DataSave::Set<std::string>("name", "x"), "x");
    EXPECT_EQ(StoredValue("user_data_name"), "\"x\"");
    EXPECT_EQ(DataSave::Get<std::string>("name"), "x");
    DataSave::Set<std::vector<int>>("levels", {1, 2});
    DataSaveTestAccess::Restart();
    EXPECT_FALSE(DataSave::ExistInRam("name"));
    EXPECT_TRUE(DataSave::ExistInCache("name"));
    EXPECT_EQ(DataSave::Get<std::string>("name"), "x");
    EXPECT_EQ(DataSave::Get<std::vector<int>>("levels"), (std::vector<int>{1, 2}));
    EXPECT_THROW(DataSave::Get<int>("name"), Platform::FormatException);

    // A stored "null" does not count as held in memory: the record is read again.
    DataSave::Set<std::nullptr_t>("gone", nullptr);
    EXPECT_FALSE(DataSave::ExistInRam("gone"));
    EXPECT_TRUE(DataSave::Exist("gone"));
}

TEST(DataSave, AnUnknownKeyThrowsNamingItOrGivesTheDefault) {
    BackendFixture f;
    try {
        DataSave::Get<int>("missing_key");
        // Reached only if Get returns; without it a missing exception would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const UndefinedKeyException& e) {
        const std::string message = e.what();
        EXPECT_EQ(message,
                  "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 missing_key");
    }
    EXPECT_EQ(DataSave::Get<int>("missing_key", 7), 7);
    // Asking with a default does not store it: the key is still unknown after the 7 was returned.
    EXPECT_FALSE(DataSave::Exist("missing_key"));
}

TEST(DataSave, PullStoresAndListsThePulledValues) {
    BackendFixture f;
    f.SelectApplication("o", "a");
    // A value known before the pull: its key is sent in containers_id, and the pulled 5 must
    // replace the 4.
    DataSave::Set<int>("mine", 4);
    f.backend.Answer(DataSave::PULL_URL,
                     BackendAnswer::Success(R"({"custom_user_data":{"a":1,"b":"t","mine":5}})"));
    f.backend.Answer(DataSave::PULL_URL, BackendAnswer::Success(R"({"custom_user_data":[1]})"));
    f.backend.Answer(DataSave::PULL_URL, BackendAnswer::Success(R"({"other":1})"));
    auto pull = DataSave::Pull();
    ASSERT_TRUE(f.Settle(pull));
    ASSERT_TRUE(pull.IsResolved()) << MessageOf(RejectionOf(pull));
    EXPECT_EQ(f.backend.Requests(DataSave::PULL_URL).at(0).Field("containers_id"), R"(["mine"])");
    EXPECT_EQ(DataSave::Get<int>("a"), 1);
    EXPECT_EQ(DataSave::Get<std::string>("b"), "t");
    EXPECT_EQ(DataSave::Get<int>("mine"), 5);
    EXPECT_EQ(StoredValue("user_data_a"), "1");
    EXPECT_EQ(StoredValue("user_data_b"), "\"t\"");
    // The pulled key that was already listed keeps its place and is not repeated; new ones go to
    // the end.
    EXPECT_EQ(KeyList(), R"(["mine","a","b"])");

    auto bad = DataSave::Pull();
    ASSERT_TRUE(f.Settle(bad));
    EXPECT_EQ(MessageOf(RejectionOf(bad)), "The pulled custom_user_data is not a JSON object.");
    EXPECT_EQ(DataSave::Get<int>("a"), 1) << "values already applied stay";
    auto plain = DataSave::Pull();
    ASSERT_TRUE(f.Settle(plain));
    EXPECT_TRUE(plain.IsResolved());
}

TEST(DataSave, KeysOfAnEarlierRunStayListedAndAreCleared) {
    BackendFixture f;
    DataSave::Set<int>("a", 1);
    DataSave::Set<int>("b", 2);
    DataSaveTestAccess::Restart();
    DataSave::Set<int>("c", 3);
    // The write of c has to extend the list stored by the earlier run; starting from an empty one
    // would give only c.
    EXPECT_EQ(KeyList(), R"(["a","b","c"])");

    DataSave::Clear("b");
    EXPECT_FALSE(DataSave::Exist("b"));
    EXPECT_EQ(KeyList(), R"(["a","b","c"])") << "a cleared key stays listed";
    DataSave::ClearCache();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(DataSave::Exist(key)) << key;
    EXPECT_FALSE(Engine::Prefs::HasKey("user_data_a"));
}

TEST(UserDataInfos, TheFirstRunRecordsTheVersionAndLaterRunsKeepIt) {
    TestHost host;
    // The version has to be set before Instance() is first called, since that call records it.
    Engine::Application::SetInfo("Duel", "1.4.0", "com.example.duel");
    EXPECT_TRUE(UserDataInfos::Instance().IsFirstSession);
    EXPECT_EQ(StoredValue(UserDataInfos::FIRST_VERSION_PLAYED), "1.4.0");
    Pelnor::Services::MetaGame::UserDataInfos::UserDataInfosTestAccess::Restart();
    Engine::Application::SetInfo("Duel", "1.5.0", "com.example.duel");
    EXPECT_FALSE(UserDataInfos::Instance().IsFirstSession);
    EXPECT_EQ(StoredValue(UserDataInfos::FIRST_VERSION_PLAYED), "1.4.0");
}
