/*
 * Exercises the static Prefs store through its public calls and compares what it holds in memory
 * with what has reached its SQLite file. Each test works in a TestHost's temporary folder, where a
 * second connection reads or edits prefs.db directly. Reopen drops the store's memory and loads
 * the same path again, so later reads show what was really saved. Tests of damaged files and
 * failed saves also count log messages by type and look for files moved aside. The store is shared
 * by the whole process, so a test that changes its path has to put it back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/engine/TestHost.h"

using Engine::Prefs;
namespace fs = std::filesystem;

namespace {

// Reads the file behind the store's back, to see what has reached the disk.
class RawFile {
public:
    // With the create flag a missing file opens as an empty database, so Count can be asked before
    // the first save. One test also uses this to build a file with a table of the wrong shape.
    explicit RawFile(const fs::path& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // A temporary such as RawFile(file).Count() closes at the end of its statement, so this second
    // connection is gone before the store saves again.
    ~RawFile() { sqlite3_close_v2(db); }
    // The object owns its connection; a copy would close the same handle a second time.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Row count of the store's table; -1 when the table is not there yet.
    int Count() {
        sqlite3_stmt* stmt = nullptr;
        int n = -1;
        // Preparing fails when the table does not exist, which leaves n at -1 and stmt null.
        // Finalizing a null statement does nothing, so both outcomes share one exit.
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    }
    bool Has(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        // The key is bound with its length instead of being pasted into the SQL, so quotes in it
        // need no escaping. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }
    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db = nullptr;
};

// Collects messages logged after its construction and keeps the console quiet while it lives.
// Where a test creates it therefore decides what gets counted. The lock is needed because a
// threaded listener may be called from a thread other than the one that counts.
struct LogLines {
    std::mutex lock;
    std::vector<std::pair<Engine::EngineLogType, std::string>> lines;
    LogLines() {
        Engine::LogCallbacks::SetConsoleOutput(false);
        Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(
            [this](const std::string& m, const std::string&, Engine::EngineLogType t) {
                std::lock_guard l(lock);
                lines.emplace_back(t, m);
            }));
    }
    ~LogLines() { Engine::LogCallbacks::SetConsoleOutput(true); }
    size_t Count(Engine::EngineLogType type) {
        std::lock_guard l(lock);
        size_t n = 0;
        for (auto& [t, m] : lines) n += t == type;
        return n;
    }
};

// The path is copied before the store closes. Close also saves pending changes, so tests that
// check Save itself assert its result before calling this; otherwise Close could hide a save that
// did nothing.
void Reopen() {
    fs::path path = Prefs::path();
    Prefs::Close();
    Prefs::Open(path);
}

// Binary mode keeps the bytes unchanged, which the comparison of a damaged file with its moved
// copy relies on.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Matches folders as well as files, since whatever stood at the store's path is moved aside.
// Directory order is unspecified, so callers check the count before using an entry.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
}

}  // namespace

TEST(Prefs, ValuesRoundTripExactlyAcrossAReopen) {
    TestHost host;
    // Values that a trip through text or a careless conversion would alter: negative zero, the
    // smallest subnormal, infinities and a NaN with payload bits. The literal 16777217 does not
    // fit a float's 24-bit significand and is already 16777216 here.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u),
                                       16777217.0f,
                                       1e-38f};
    const std::vector<int32_t> ints = {0, -1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    // The explicit length 10 keeps the text going past its embedded NUL (3 + 1 + 6 characters);
    // without it the string would stop at "nul".
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            "it's'; DROP TABLE prefs; --",
                                            "Ünïcødé ✓",
                                            std::string("nul\0inside", 10),
                                            std::string(100000, 'x')};
    for (size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) Prefs::SetString("s" + std::to_string(i), texts[i]);
    // The empty string is an ordinary key, distinct from an absent one.
    Prefs::SetInt("", 42);
    Prefs::SetInt("key with 'quotes' and \"more\"", 7);
    ASSERT_TRUE(Prefs::Save());
    Reopen();

    // Bits are compared, not values: NaN is unequal to itself, and -0.0f equals 0.0f, so a plain
    // comparison would fail on the first and miss a lost sign on the second.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("f" + std::to_string(i), 99.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << i;
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Prefs::GetString("s" + std::to_string(i), "?"), texts[i]);
    EXPECT_EQ(Prefs::GetInt("", 0), 42);
    EXPECT_EQ(Prefs::GetInt("key with 'quotes' and \"more\"", 0), 7);
    EXPECT_TRUE(Prefs::HasKey("s0")) << "an empty text is a value";
    EXPECT_FALSE(Prefs::HasKey("absent"));
    EXPECT_EQ(Prefs::GetInt("absent"), 0);
    EXPECT_EQ(Prefs::GetString("absent", "fallback"), "fallback");
}

TEST(Prefs, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
    TestHost host;
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k", 1), 5);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");

    // Int 5 is gone after this, so the read below yields its default 7 instead of the old number.
    Prefs::SetString("k", "text");
    EXPECT_EQ(Prefs::GetInt("k", 7), 7) << "the new type replaces the old";
    Prefs::SetFloat("f", 2.5f);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    // The same reads after a reopen show that the type is stored with the value. Nothing is
    // converted: the float 2.5 read as an int gives the default 3, not 2.
    EXPECT_EQ(Prefs::GetString("k"), "text");
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    EXPECT_EQ(Prefs::GetInt("f", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
}

TEST(Prefs, ChangesReachTheFileOnlyAtSave) {
    TestHost host;
    const fs::path file = host.TempDir() / "prefs.db";
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    // Accepts -1 (no table yet) and 0 (an empty table), so the test does not depend on when the
    // table is created.
    EXPECT_LE(RawFile(file).Count(), 0);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(RawFile(file).Count(), 2);

    // From here memory and file disagree on purpose: the store no longer reports "a" while its row
    // stays on disk until the save.
    Prefs::DeleteKey("a");
    Prefs::SetInt("b", 3);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(RawFile(file).Has("a"));
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(RawFile(file).Has("a"));
    // One row shows that changing "b" replaced its row instead of adding another.
    EXPECT_EQ(RawFile(file).Count(), 1);
}

TEST(Prefs, DeleteAllEmptiesTheStoreAndTheFileAtSave) {
    TestHost host;
    const fs::path file = host.TempDir() / "prefs.db";
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "x");
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteAll();
    // Set after DeleteAll and before the save, so the save has to clear the old rows without
    // losing this one: two rows before, one after.
    Prefs::SetInt("c", 3);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(RawFile(file).Count(), 2) << "nothing is deleted on disk before the save";
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
    EXPECT_EQ(RawFile(file).Count(), 1);
}

TEST(Prefs, QuitSavesPendingChanges) {
    TestHost host;
    Prefs::SetInt("score", 9);
    host.Quit();
    // Read from the file directly, because a Prefs call could answer from memory and prove nothing
    // about the disk.
    EXPECT_TRUE(RawFile(host.TempDir() / "prefs.db").Has("score"));
}

TEST(Prefs, QuitSavesWhatTheQuitHandlersWrote) {
    TestHost host;
    // Runs during the quit itself, so the key reaches the file only if the final save comes after
    // the handlers.
    host.quittingEvent.Subscribe([] { Prefs::SetInt("late", 1); });
    host.Quit();
    EXPECT_TRUE(RawFile(host.TempDir() / "prefs.db").Has("late"));
}

TEST(Prefs, CloseSavesAndTheNextUseOpensTheFileAgain) {
    TestHost host;
    Prefs::SetInt("a", 4);
    Prefs::Close();
    EXPECT_FALSE(Prefs::isOpen());
    // This read is what opens the store again, so isOpen has to be checked before it.
    EXPECT_EQ(Prefs::GetInt("a"), 4);
    EXPECT_TRUE(Prefs::isOpen());
    EXPECT_EQ(Prefs::path(), host.TempDir() / "prefs.db");
}

TEST(Prefs, DefaultFileIsInThePersistentDataFolder) {
    TestHost host;
    const fs::path folder = host.TempDir() / "data" / "duel";
    Engine::Application::SetPersistentDataPath(folder.string());
    // An empty path selects the default file, prefs.db in the persistent data folder. Neither
    // "data" nor "duel" exists yet.
    Prefs::SetPath({});
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Save());
    // Resetting the folder does not change the path of the store already in use, as the check of
    // path() below shows.
    Engine::Application::SetPersistentDataPath({});
    EXPECT_TRUE(fs::exists(folder / "prefs.db")) << "the missing folder is created";
    EXPECT_EQ(Prefs::path(), folder / "prefs.db");
    // Points the shared store back at the temporary folder for whatever runs next.
    Prefs::SetPath(host.TempDir() / "prefs.db");
}

TEST(Prefs, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    // Each entry makes one kind of damage at the given path. The lambdas capture nothing, so they
    // convert to plain function pointers. The last two first write a real store and close it, so
    // that the file is complete before it is cut.
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(5000, '\x5a') << "not a store";
         }},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::create_directory(f);
             std::ofstream(f / "inside.txt") << "kept";
         }},
        {"a table of another shape",
         [](const fs::path& f) {
             RawFile raw(f);
             raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB)");
         }},
        {"a store cut short",
         [](const fs::path& f) {
             Prefs::Open(f);
             for (int i = 0; i < 3000; ++i)
                 Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             Prefs::Close();
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        // The last byte is the end of the first row's key: that key reads back cut short and
        // the key index no longer finds its row, which only the full check compares.
        {"a store one byte short",
         [](const fs::path& f) {
             Prefs::Open(f);
             for (int i = 0; i < 10; ++i) Prefs::SetInt("key" + std::to_string(i), i);
             Prefs::Close();
             fs::resize_file(f, fs::file_size(f) - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case gives an empty folder, so exactly one moved file can be expected
        // each time.
        TestHost host;
        const fs::path file = host.TempDir() / "prefs.db";
        c.make(file);
        // A folder has no bytes to compare; its case checks the file inside instead.
        const std::string before = fs::is_regular_file(file) ? ReadAll(file) : "";
        // Created after the damage is made, because some cases use the store themselves and only
        // messages from the open below should count.
        LogLines log;

        Prefs::Open(file);
        EXPECT_EQ(log.Count(Engine::EngineLogType::Error), 1u);
        // The cut stores did contain key0, so this shows that the remains of a damaged file are
        // not loaded.
        EXPECT_FALSE(Prefs::HasKey("key0"));
        auto aside = AsideFiles(host.TempDir());
        ASSERT_EQ(aside.size(), 1u);
        if (fs::is_directory(aside[0])) {
            EXPECT_TRUE(fs::exists(aside[0] / "inside.txt"));
        } else {
            EXPECT_EQ(ReadAll(aside[0]), before) << "the old file is kept as it was";
        }

        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        // Still one error: the replacement file saved and reopened without a new complaint.
        EXPECT_EQ(log.Count(Engine::EngineLogType::Error), 1u);
        Prefs::Close();
    }
}

TEST(Prefs, RowsOfAnUnknownFormAreSkippedWithAWarning) {
    TestHost host;
    const fs::path file = host.TempDir() / "prefs.db";
    Prefs::SetInt("good", 1);
    // Closing writes the good row and drops the memory, so the rows added below are seen when the
    // next read loads the file.
    Prefs::Close();
    {
        RawFile raw(file);
        ASSERT_TRUE(
            raw.Exec("INSERT INTO prefs VALUES ('text as int', 0, 'x'), ('too big', 0, 5000000000), "
                     "('no type', 9, 1)"));
    }
    // Must exist before the first read, since that read opens the file and raises the warning.
    LogLines log;
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_FALSE(Prefs::HasKey("text as int"));
    // 5000000000 is above the int32 maximum of 2147483647, so the row is dropped instead of being
    // cut to fit.
    EXPECT_FALSE(Prefs::HasKey("too big"));
    // Three bad rows give one warning in total, not one each, and the file stays in place.
    EXPECT_EQ(log.Count(Engine::EngineLogType::Warning), 1u);
    EXPECT_EQ(log.Count(Engine::EngineLogType::Error), 0u);
    EXPECT_TRUE(AsideFiles(host.TempDir()).empty());
}

TEST(Prefs, AFailedSaveKeepsTheChangesPendingAndTheFileAsItWas) {
    TestHost host;
    const fs::path file = host.TempDir() / "prefs.db";
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    Prefs::SetInt("b", 3);
    // The journal cannot be created where a folder stands, so the transaction cannot start.
    const fs::path journal = file.string() + "-journal";
    fs::create_directory(journal);
    LogLines log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(Engine::EngineLogType::Error), 1u);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_FALSE(RawFile(file).Has("b"));

    // With the folder gone the save can start. Neither value is set again, so the reads after the
    // reopen succeed only if the failed save kept both changes pending.
    fs::remove(journal);
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(Prefs::GetInt("b"), 3);
}

// Each thread writes only its own keys, such as "t3.42" and "t3.42.s", so a value read back at
// once must be the one just set, whatever the others do.
TEST(Prefs, ManyThreadsUseTheStoreSafely) {
    TestHost host;
    constexpr int kThreads = 6, kKeys = 500;
    std::vector<std::thread> workers;
    workers.reserve(kThreads);

    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
                Prefs::SetInt(key, i);
                Prefs::SetString(key + ".s", key);
                if (Prefs::GetInt(key, -1) != i) std::abort();
                // Saves at 0, 100, 200, 300 and 400 in each of six threads, so 30 saves overlap
                // with writes from other threads.
                if (i % 100 == 0) Prefs::Save();
            }
        });
    for (auto& w : workers) w.join();
    // Covers keys set after the last periodic save, then all 6 x 500 x 2 = 6000 values are read
    // from the file.
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
            ASSERT_EQ(Prefs::GetInt(key, -1), i);
            ASSERT_EQ(Prefs::GetString(key + ".s"), key);
        }
}
