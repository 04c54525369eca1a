// Records rewritten many times a frame (CacheJSONObjectAtFrameEnd): inside a frame the memory
// answers at once and the store takes only the last version, after the frame; outside a frame, and
// for every other write, the store has it at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/prefs/Prefs.h"
#include "services/cache/DataCache.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Cache;
using namespace Pelnor::Libs::JSON;
using Engine::Prefs;

namespace {

// Runs its action in the next frame's update.
class InFrame : public Engine::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (auto run = std::move(action)) run();
        action = nullptr;
    }
};

JSONObjectPtr Round(int32_t n) {
    JSONObjectPtr object(std::make_shared<JSONObject>());
    object["n"] = n;
    return object;
}

int32_t StoredRound(const std::string& key) {
    if (!Prefs::HasKey(key)) return -1;
    JSONNodePtr record = JSONNode::Parse(Prefs::GetString(key));
    return JSONNode::ToInt(record["data"][0]["n"]);
}

TEST(DataCacheFrameWrites, TheStoreTakesTheFramesLastVersionAfterTheFrame) {
    TestHost host;
    auto& frame = host.Spawn("frame").AddComponent<InFrame>();
    host.RunFrames(1);
    int32_t storedDuring = 0;
    bool listedDuring = false;
    JSONObjectPtr readDuring;
    frame.action = [&] {
        for (int32_t n = 1; n <= 50; ++n) DataCache::CacheJSONObjectAtFrameEnd("session", Round(n));
        storedDuring = StoredRound("session");
        listedDuring = DataCache::HasDataKey("session");
        readDuring = DataCache::GetJSONObject("session");
    };
    host.RunFrames(1);
    EXPECT_EQ(storedDuring, -1) << "nothing in the store during the frame";
    EXPECT_TRUE(listedDuring) << "a write on its way counts as stored";
    ASSERT_NE(readDuring, nullptr);
    EXPECT_EQ(JSONNode::ToInt(readDuring["n"]), 50) << "the memory answers at once";
    EXPECT_EQ(StoredRound("session"), 50) << "the last version, after the frame";

    // Other writes inside a frame, and this one outside, reach the store at once.
    frame.action = [&] {
        DataCache::CacheJSONObject("other", Round(7));
        storedDuring = StoredRound("other");
    };
    host.RunFrames(1);
    EXPECT_EQ(storedDuring, 7);
    DataCache::CacheJSONObjectAtFrameEnd("session", Round(51));
    EXPECT_EQ(StoredRound("session"), 51);
}

// A removal in the frame after the rewrites wins over them.
TEST(DataCacheFrameWrites, ARemovalInTheSameFrameWins) {
    TestHost host;
    auto& frame = host.Spawn("frame").AddComponent<InFrame>();
    DataCache::CacheJSONObject("session", Round(1));
    frame.action = [] {
        DataCache::CacheJSONObjectAtFrameEnd("session", Round(2));
        DataCache::RemoveOne("session");
    };
    host.RunFrames(1);
    EXPECT_EQ(StoredRound("session"), -1);
    EXPECT_FALSE(DataCache::HasDataKey("session"));
    EXPECT_EQ(DataCache::GetJSONObject("session"), nullptr);
}

}  // namespace
