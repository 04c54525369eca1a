// The key-value layer: stored forms checked as text, expiry on the manual clock, the key list,
// persistence across a reopen of the store, and unreadable values.
#include <gtest/gtest.h>

#include <array>

#include "engine/prefs/Prefs.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Cache;
using Engine::Prefs;

namespace {

// The two free functions below are found by argument-dependent lookup, which lets nlohmann::json
// convert this type when it is stored as an object. The defaulted comparison is what lets the
// tests compare a whole value after a round trip.
struct Fighter {
    std::string name;
    int32_t wins = 0;
    bool operator==(const Fighter&) const = default;
};
void to_json(nlohmann::json& j, const Fighter& f) {
    j = nlohmann::json{{"name", f.name}, {"wins", f.wins}};
}
// Reading through at() throws when a member is missing, so a partial object is a failed read and
// not a Fighter with default fields.
void from_json(const nlohmann::json& j, Fighter& f) {
    j.at("name").get_to(f.name);
    j.at("wins").get_to(f.wins);
}

// A new run of the application over the same store file: what was written is flushed, every
// static field of the cache starts over.
void Restart() {
    // Both steps are needed. Resetting alone would not reopen the store, and closing alone would
    // leave the values in memory, so a getter could answer without reading back what was written.
    Prefs::Close();
    DataCache::ResetForTests();
}

// Reads past DataCache, so a test sees the text in the store and not the value in memory. The
// default differs from the texts expected here, so a missing key shows up as a mismatch.
std::string Stored(const std::string& key) {
    return Prefs::GetString(key, "<absent>");
}

}  // namespace

TEST(DataCache, StoredFormsAreExact) {
    TestHost host;
    Platform::ManualClock clock;
    DataCache::SetLong("n", -5);
    // A string that looks like JSON is still a string: it is wrapped and quoted, so reading it
    // back yields the two characters and not an empty object.
    DataCache::SetObject("text", "{}");
    DataCache::SetObject("names", std::vector<std::string>{"a", "b"});
    DataCache::SetObject("fighter", Fighter{"Kenji \"K\"", 3});
    Platform::Dictionary<std::string, int32_t> scores;
    // The keys go in out of alphabetical order on purpose. The stored form has two parallel arrays
    // in insertion order, so "zed" pairs with 2 and "amy" with 1.
    scores["zed"] = 2;
    scores["amy"] = 1;
    DataCache::SetDictionary("scores", scores);
    DataCache::SetBool("flag", true);
    DataCache::SetFloat("f", 0.1f);
    DataCache::SetString("s", "hi", 10, TIME_UNIT::Seconds);

    EXPECT_EQ(Stored("n"), "-5");
    EXPECT_EQ(Stored("text"), R"({"value":"{}"})");
    EXPECT_EQ(Stored("names"), R"({"value":["a","b"]})");
    EXPECT_EQ(Stored("fighter"), R"({"value":{"name":"Kenji \"K\"","wins":3}})");
    EXPECT_EQ(Stored("scores"), R"({"keys":["zed","amy"],"values":[2,1]})");
    // A flag is stored as an integer. The default of -1 can be neither flag value, so an absent
    // key would fail here.
    EXPECT_EQ(Prefs::GetInt("flag", -1), 1);
    EXPECT_EQ(Prefs::GetFloat("f", -1), 0.1f);
    EXPECT_EQ(Stored("s"), "hi");
    // The expiry is kept under the key plus "_date", as decimal text in milliseconds: 10 seconds
    // becomes now + 10000. The manual clock stands still, so the comparison can be exact.
    EXPECT_EQ(Stored("s_date"), std::to_string(clock.Now() + 10000));
}

TEST(DataCache, ValuesSurviveARestart) {
    TestHost host;
    DataCache::SetLong("n", -5);
    // The lowest 64-bit value has no positive counterpart, so a parser that read the digits first
    // and negated afterwards would overflow on it.
    DataCache::SetLong("big", INT64_MIN);
    DataCache::SetObject("text", "{}");
    DataCache::SetObject("fighter", Fighter{"Aiko", 7});
    Platform::Dictionary<std::string, int32_t> scores;
    scores["zed"] = 2;
    scores["amy"] = 1;
    DataCache::SetDictionary("scores", scores);
    DataCache::SetInt("five", 5);
    DataCache::SetBool("flag", true);
    DataCache::Save();
    Restart();

    EXPECT_EQ(DataCache::GetLong("n"), -5);
    EXPECT_EQ(DataCache::GetLong("big"), INT64_MIN);
    EXPECT_EQ(DataCache::GetObject<std::string>("text", ""), "{}");
    EXPECT_EQ(DataCache::GetObject<Fighter>("fighter"), (Fighter{"Aiko", 7}));
    const auto read = DataCache::GetDictionary<std::string, int32_t>("scores");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Keys(), (std::vector<std::string>{"zed", "amy"}));
    EXPECT_EQ(read->at("amy"), 1);
    // Flags and ints are one stored form.
    EXPECT_TRUE(DataCache::GetBool("five"));
    EXPECT_EQ(DataCache::GetInt("flag"), 1);
    // After the restart the list comes from its stored text, in order of first write. Save wrote
    // that text before adding the list's own key, so "DataCache_Keys" is missing here.
    EXPECT_EQ(DataCache::GetSavedKeys(),
              (std::vector<std::string>{"n", "big", "text", "fighter", "scores", "five", "flag"}));
}

TEST(DataCache, AbsentValuesGiveNeutralsOrDefaults) {
    TestHost host;
    EXPECT_EQ(DataCache::GetInt("x"), 0);
    EXPECT_EQ(DataCache::GetInt("x", 4), 4);
    EXPECT_EQ(DataCache::GetFloat("x", 1.5f), 1.5f);
    EXPECT_EQ(DataCache::GetString("x"), "");
    EXPECT_EQ(DataCache::GetString("x", "d"), "d");
    EXPECT_FALSE(DataCache::GetBool("x"));
    EXPECT_TRUE(DataCache::GetBool("x", true));
    EXPECT_EQ(DataCache::GetLong("x"), 0);
    EXPECT_EQ(DataCache::GetLong("x", 7), 7);
    EXPECT_FALSE(DataCache::GetObject<Fighter>("x").has_value());
    EXPECT_EQ(DataCache::GetObject<std::string>("x", "d"), "d");
    Prefs::SetString("empty", "");
    EXPECT_EQ(DataCache::GetLong("empty"), 0);
    EXPECT_FALSE(DataCache::GetObject<std::string>("empty").has_value());
}

TEST(DataCache, UnreadableStoredValuesReadAsTheDefault) {
    TestHost host;
    LogCapture log;
    // Each entry fails at a different stage: a trailing character after the number, INT64_MAX plus
    // one, JSON cut short, valid JSON that is not the wrapper object, a good wrapper around the
    // wrong type, and two keys with a single value.
    const std::vector<std::pair<std::string, std::string>> corrupt = {
        {"long", "12x"},
        {"overflow", "9223372036854775808"},
        {"object", "{\"value\":"},
        {"shape", "[1,2]"},
        {"wrongType", R"({"value":"text"})"},
        {"dict", R"({"keys":["a","b"],"values":[1]})"},
    };
    // Written through Prefs so that nothing sits in the cache's memory and the getters have to
    // parse these texts.
    for (const auto& [key, text] : corrupt) Prefs::SetString(key, text);

    EXPECT_EQ(DataCache::GetLong("long"), 0);
    EXPECT_EQ(DataCache::GetLong("long", 7), 7);
    EXPECT_EQ(DataCache::GetLong("overflow", 7), 7);
    EXPECT_EQ(DataCache::GetObject<Fighter>("object", Fighter{"d", 1}), (Fighter{"d", 1}));
    EXPECT_FALSE(DataCache::GetObject<std::vector<int32_t>>("shape").has_value());
    EXPECT_EQ(DataCache::GetObject<int32_t>("wrongType", 9), 9);
    // The second pair of parentheses keeps the comma between the template arguments from splitting
    // the macro's argument.
    EXPECT_FALSE((DataCache::GetDictionary<std::string, int32_t>("dict").has_value()));
    EXPECT_TRUE(log.Contains("the stored value of \"long\" cannot be read", Engine::EngineLogType::Warning));
    // The unreadable text stays where it is.
    EXPECT_EQ(Prefs::GetString("object"), "{\"value\":");
}

TEST(DataCache, ACorruptKeyListStartsAnEmptyOne) {
    TestHost host;
    LogCapture log;
    // Planted before the cache is first used under this host, so this text is what the key list
    // has to be loaded from.
    Prefs::SetString("DataCache_Keys", "not json");
    DataCache::SetInt("a", 1);
    EXPECT_EQ(DataCache::GetSavedKeys(), (std::vector<std::string>{"a"}));
}

TEST(DataCache, MirrorOfAnotherTypeIsAnInvalidCast) {
    TestHost host;
    DataCache::SetObject("o", std::string("x"));
    // A value held in memory keeps the type it was set with, and asking for another throws. That
    // differs from unreadable text in the store, which logs a warning and falls back to the
    // default.
    EXPECT_THROW(DataCache::GetLong("o"), Platform::InvalidCastException);
    DataCache::SetLong("n", 3);
    EXPECT_THROW(DataCache::GetObject<std::string>("n"), Platform::InvalidCastException);
}

TEST(DataCache, DeletedLongIsGoneFromMirrorAndStore) {
    TestHost host;
    // The lifetime makes this one call write two keys, "n" and "n_date", and both enter the key
    // list.
    DataCache::SetLong("n", 42, 1, TIME_UNIT::Days);
    DataCache::DeleteKey("n");
    EXPECT_EQ(DataCache::GetLong("n"), 0);
    EXPECT_FALSE(Prefs::HasKey("n"));
    EXPECT_TRUE(Prefs::HasKey("n_date"));  // the companion is left in place
    // The companion stays listed as well as stored, so a later DeleteDataCache can still find it
    // through the list.
    EXPECT_EQ(DataCache::GetSavedKeys(), (std::vector<std::string>{"n_date"}));
}

TEST(DataCache, TemporaryValuesExpireOnTheClock) {
    TestHost host;
    Platform::ManualClock clock;
    DataCache::SetBool("flag", true, 10, TIME_UNIT::Seconds);
    DataCache::SetInt("i", 4, 10, TIME_UNIT::Seconds);
    DataCache::SetLong("l", 5, 10, TIME_UNIT::Seconds);
    DataCache::SetString("s", "", 10, TIME_UNIT::Seconds);
    DataCache::SetObject("o", Fighter{"Aiko", 1}, 10, TIME_UNIT::Seconds);

    // One millisecond short of the 10 seconds, so all five values must still be readable.
    clock.AdvanceMs(9999);
    EXPECT_TRUE(DataCache::GetTemporaryBool("flag", false));
    EXPECT_EQ(DataCache::GetTemporaryInt("i"), 4);
    EXPECT_EQ(DataCache::GetTemporaryLong("l", -1), 5);
    EXPECT_EQ(DataCache::GetTemporaryString("s"), std::optional<std::string>(""));
    EXPECT_EQ(DataCache::GetTemporaryObject<Fighter>("o"), (Fighter{"Aiko", 1}));

    // The clock now equals the expiry exactly, and that already counts as expired: a value is
    // valid only while now is less than its expiry.
    clock.AdvanceMs(1);
    EXPECT_FALSE(DataCache::GetTemporaryBool("flag", false));
    EXPECT_EQ(DataCache::GetTemporaryInt("i"), 0);
    EXPECT_EQ(DataCache::GetTemporaryLong("l", -1), -1);
    EXPECT_EQ(DataCache::GetTemporaryString("s"), std::nullopt);
    EXPECT_EQ(DataCache::GetTemporaryString("s", "d"), "d");
    EXPECT_FALSE(DataCache::GetTemporaryObject<Fighter>("o").has_value());
    EXPECT_TRUE(DataCache::GetBool("flag"));  // the plain value stays

    // Writing again with a plain setter does not renew the expiry.
    DataCache::SetBool("flag", true);
    // The plain setter leaves "flag_date" at its old, passed time, so the fresh value is still
    // refused by the temporary getter.
    EXPECT_FALSE(DataCache::GetTemporaryBool("flag"));
    // A value never given an expiry counts as expired.
    DataCache::SetInt("plain", 3);
    EXPECT_EQ(DataCache::GetTemporaryInt("plain", -1), -1);
}

TEST(DataCache, TemporaryValueSurvivesARestartWithItsExpiry) {
    TestHost host;
    Platform::ManualClock clock;
    DataCache::SetFloat("f", 2.5f, 1, TIME_UNIT::Hours);
    DataCache::Save();
    Restart();
    EXPECT_EQ(DataCache::GetTemporaryFloat("f", -1), 2.5f);
    // Removes the value but not its "f_date" companion, which is how the next read meets a valid
    // expiry with nothing behind it.
    DataCache::DeleteKey("f");
    EXPECT_EQ(DataCache::GetTemporaryFloat("f", -1), -1);  // expiry still ahead, value gone
    clock.AdvanceMs(3600000);
    // One hour is 3600000 ms and the clock had not moved since the write, so this is the exact
    // moment of expiry.
    EXPECT_FALSE(DataCache::IsTemporaryValid("f"));
}

TEST(DataCache, DurationsAreSixtyFourBit) {
    TestHost host;
    // With the clock at zero a time stamp equals its duration, so the expected numbers below are
    // plain products.
    Platform::ManualClock clock(0);
    // A month counts as 30 days, or 2592000000 ms. That alone exceeds INT32_MAX, so the product
    // has to be computed in 64 bits.
    EXPECT_EQ(DataCache::GetTimeStamp(2, TIME_UNIT::Months), 5184000000);
    // The largest count gives about 5.57e18, still below the 64-bit limit of about 9.22e18.
    EXPECT_EQ(DataCache::GetTimeStamp(INT32_MAX, TIME_UNIT::Months), int64_t{INT32_MAX} * 2592000000);
    // A negative count is accepted and gives a time in the past.
    EXPECT_EQ(DataCache::GetTimeStamp(-3, TIME_UNIT::Minutes), -180000);
    // The 64-bit argument without a unit is taken as milliseconds.
    EXPECT_EQ(DataCache::GetTimeStamp(int64_t{5}), 5);
    DataCache::SetInt("long-lived", 1, 1000, TIME_UNIT::Months);
    // One month before the end of a 1000-month lifetime. A duration cut to 32 bits would have
    // expired long before.
    clock.Set(999 * 2592000000);
    EXPECT_EQ(DataCache::GetTemporaryInt("long-lived"), 1);
}

TEST(DataCache, FirstSaveListsKeysWithoutItsOwn) {
    TestHost host;
    DataCache::SetInt("a", 1);
    DataCache::SetString("b", "x");
    DataCache::SetInt("a", 2);  // listed once
    DataCache::Save();
    // The text is written before the list's own key joins the list in memory, so the stored and
    // the remembered list differ by that one entry until a later change is stored.
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a","b"]})");
    EXPECT_EQ(DataCache::GetSavedKeys(), (std::vector<std::string>{"a", "b", "DataCache_Keys"}));

    DataCache::Save();  // nothing changed since
    // An unchanged list is not written again, even though memory now also holds "DataCache_Keys".
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a","b"]})");
    DataCache::SetInt("c", 3);
    DataCache::Save();
    // Adding "c" changes the list, so the whole of it is stored, including its own key, which has
    // kept its place ahead of "c".
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a","b","DataCache_Keys","c"]})");

    Restart();
    EXPECT_EQ(DataCache::GetSavedKeys(), (std::vector<std::string>{"a", "b", "DataCache_Keys", "c"}));
}

TEST(DataCache, DeleteDataCacheRemovesListedKeysAndTheirTwins) {
    TestHost host;
    DataCache::SetInt("a", 1);
    DataCache::SetBool("t", true, 5, TIME_UNIT::Minutes);
    DataCache::SetLong("n", 9);
    DataCache::Save();
    // Stands for an entry of the record layer. It is not in the key list and has the shape of a
    // record, so the deletion must leave it alone.
    Prefs::SetString("record", R"({"data":[],"lifetime":-1,"date":0})");  // not written through this layer

    DataCache::DeleteDataCache();
    for (const char* key : {"a", "t", "t_date", "n", "DataCache_Keys"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_TRUE(Prefs::HasKey("record"));
    EXPECT_EQ(DataCache::GetLong("n"), 0);
    EXPECT_TRUE(DataCache::GetSavedKeys().empty());

    // Starting over from the store shows that the deletion was persistent and that no old key list
    // comes back.
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(DataCache::GetSavedKeys().empty());
}

TEST(DataCache, KeyListIsStoredWithEachValueThatChangesIt) {
    TestHost host;
    DataCache::SetInt("a", 1);
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a"]})");
    DataCache::SetLong("n", 4, 1, TIME_UNIT::Days);
    // A single temporary write adds the value's key and then its companion. These immediate writes
    // do not add "DataCache_Keys", which joins the list on Save.
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a","n","n_date"]})");
    DataCache::DeleteKey("a");
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["n","n_date"]})");
}

TEST(DataCache, DeleteDataCacheAlsoTakesValuesTheListMissed) {
    TestHost host;
    DataCache::SetInt("listed", 1);
    // What an older build could leave unlisted after a crash, beside the record layer's entries.
    const std::vector<std::string> lost = {"flag", "f",    "long",       "object",
                                           "dict", "text", "LOCAL_text", "empty"};
    // These go in through Prefs and so never reach the key list. DeleteDataCache has to recognize
    // them by what is stored, which is why the set covers ints, floats, numbers as text, wrapped
    // values, free text and an array.
    Prefs::SetInt("flag", 1);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("long", "-12");
    Prefs::SetString("object", R"({"value":{"name":"Aiko"}})");
    Prefs::SetString("dict", R"({"keys":["a"],"values":[1]})");
    Prefs::SetString("text", "free text");
    Prefs::SetString("LOCAL_text", "[1,2]");
    Prefs::SetString("empty", "");
    // Entries that must survive, among them a record with only a lifetime. Being an array or
    // having the LOCAL_ prefix does not save an entry by itself: "LOCAL_text" has both and goes,
    // while the two key_for_keys lists stay.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"record", R"({"data":[{"value":3}],"lifetime":-1,"date":0})"},
        {"LOCAL_record", R"({"data":{"value":3},"lifetime":10,"date":5})"},
        {"partial", R"({"lifetime":-1})"},
        {"key_for_keys", R"(["record"])"},
        {"LOCAL_key_for_keys", R"([])"},
    };
    for (const auto& [key, text] : kept) Prefs::SetString(key, text);
    Restart();

    DataCache::DeleteDataCache();
    EXPECT_FALSE(Prefs::HasKey("listed"));
    for (const auto& key : lost) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    for (const auto& [key, text] : kept) EXPECT_EQ(Stored(key), text) << key;
    Restart();
    // The full key set shows that nothing else is left, the cache's own key list included. Keys
    // come back in byte order, with capitals ahead of small letters.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"LOCAL_key_for_keys", "LOCAL_record", "key_for_keys",
                                                       "partial", "record"}));
}

TEST(DataCache, StartHookSavesOnFocusLossAndAtQuit) {
    TestHost host;
    LogCapture log;
    DataCache::SetIsDebugging(true);
    host.Boot();  // runs the registered start hooks
    EXPECT_TRUE(DataCache::IsInitialized());
    DataCache::OnGameStart();  // a second call subscribes nothing more
    // Counted, not just looked for, because a mere check for the message would also pass if the
    // second call had initialized again.
    int initialized = 0;
    for (const auto& [message, type] : log.Take()) initialized += message == "DataCache Initialized!";
    EXPECT_EQ(initialized, 1);

    DataCache::SetInt("a", 1);
    host.SetFocus(false);
    host.SetFocus(true);  // gaining focus saves nothing
    int saves = 0;
    for (const auto& [message, type] : log.Take()) saves += message == "Saving Prefs!";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a"]})");

    // A quit without a focus loss still stores the key list.
    DataCache::SetInt("b", 2);
    host.Quit();
    Restart();
    // The save on focus loss put the list's own key into memory after "a", so it stands before "b"
    // once the list is stored again.
    EXPECT_EQ(Stored("DataCache_Keys"), R"({"value":["a","DataCache_Keys","b"]})");
}

// What either layer holds in memory belongs to its host: the next host (over a new store) finds
// none of the values, keys, records or flags of the one before.
TEST(DataCache, EachHostStartsWithAFreshMemory) {
    {
        // The inner scope destroys this host before the next one is built, so the two never exist
        // side by side.
        TestHost host;
        DataCache::SetIsDebugging(true);
        host.Boot();
        DataCache::SetInt("a", 1);
        DataCache::CacheValue("record", Pelnor::Libs::JSON::JSONNodePtr(5));
        // Proves that the record really was held, without which the null result under the second
        // host would mean nothing.
        ASSERT_EQ(DataCache::GetValue("record")->AsInt(), 5);
    }
    TestHost host;
    EXPECT_FALSE(DataCache::IsInitialized());
    EXPECT_FALSE(DataCache::IsDebugging());
    EXPECT_EQ(DataCache::GetInt("a", 7), 7);
    EXPECT_TRUE(DataCache::GetSavedKeys().empty());
    EXPECT_EQ(DataCache::GetValue("record"), nullptr);
    EXPECT_TRUE(DataCache::GetKeysToRemove().empty());
}

TEST(DataCache, SerializableTypes) {
    // These conditions are checked by the compiler, so a wrong answer stops the build and the test
    // body has nothing left to run.
    static_assert(DataCache::IsEngineSerializable<std::vector<std::vector<int32_t>>>());
    static_assert(DataCache::IsEngineSerializable<std::array<std::string, 3>>());
    // An unsupported element type rules out the container around it: a dictionary inside a vector
    // is refused, and so are 64-bit integers in an array.
    static_assert(
        !DataCache::IsEngineSerializable<std::vector<Platform::Dictionary<std::string, int32_t>>>());
    static_assert(!DataCache::IsEngineSerializable<std::array<int64_t, 2>>());
    static_assert(DataCache::isSupportedType<Fighter>());
    SUCCEED();
}
