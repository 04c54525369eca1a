// A child process stores, overwrites and removes records and saves plain values in a loop, and is
// killed with SIGKILL after a random delay (seeded, so the runs are repeatable in kind if not in
// the exact instruction hit). The parent reopens the store each time and must find only whole
// records, each listed for logout exactly when its last write asked for it, and a key list that
// names every stored value and only those. No assertion depends on timing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <thread>

#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Cache;
using namespace Pelnor::Libs::JSON;
using Engine::Prefs;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 16;
constexpr int kPlain = 32;

std::string RecordKey(int i) {
    return "rec" + std::to_string(i);
}
std::string PlainKey(int i) {
    return "plain" + std::to_string(i);
}
std::string Pad(int64_t i) {
    return std::string(static_cast<size_t>(100 + i % 150), static_cast<char>('a' + i % 26));
}
int64_t Check(int64_t i) {
    return (i * 2654435761LL) % 1000003;
}
bool KeptOnLogout(int64_t i) {
    return i % 4 == 0;
}

// Never returns: writes until the parent kills it.
[[noreturn]] void RunChild(const fs::path& file, int readyFd) {
    try {
        Engine::LogCallbacks::SetConsoleOutput(false);
        Prefs::Open(file);
        DataCache::ResetForTests();
        const char ready = 1;
        if (write(readyFd, &ready, 1) != 1) _exit(3);
        for (int64_t i = 0;; ++i) {
            JSONObjectPtr value(std::make_shared<JSONObject>());
            value->Add("i", JSONNodePtr(i));
            value->Add("check", JSONNodePtr(Check(i)));
            value->Add("pad", JSONNodePtr(Pad(i)));
            DataCache::CacheJSONObject(RecordKey(static_cast<int>(i % kRecords)), value, i % 3 == 0 ? -1 : 10,
                                       TIME_UNIT::Days, KeptOnLogout(i));
            if (i % 7 == 3) DataCache::RemoveOne(RecordKey(static_cast<int>((i * 5) % kRecords)));
            DataCache::SetInt(PlainKey(static_cast<int>(i % kPlain)), static_cast<int32_t>(i));
            if (i % 5 == 0) DataCache::Save();
        }
    } catch (...) {
        _exit(2);
    }
}

// Forks a writer, kills it `delay` after it started writing, and reaps it.
void RunKilledChild(const fs::path& file, std::chrono::microseconds delay) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0) << std::strerror(errno);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunChild(file, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    pollfd p{fds[0], POLLIN, 0};
    const bool started = poll(&p, 1, 60000) == 1 && read(fds[0], &ready, 1) == 1;
    if (started) std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(started) << "the writer never started";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
}

// Empty when the reopened store is whole; else what is wrong. Counts the records found and the
// plain values stored without their place in the key list.
std::string CheckStore(int& recordsFound, int& orphans) {
    std::set<std::string> listed;
    const std::vector<std::string> logoutKeys = DataCache::GetKeysToRemove();
    for (const auto& key : logoutKeys)
        if (!listed.insert(key).second) return "key listed twice for logout: " + key;
    for (int r = 0; r < kRecords; ++r) {
        const std::string key = RecordKey(r);
        if (!Prefs::HasKey(key)) {
            if (listed.count(key)) return "listed for logout but not stored: " + key;
            continue;
        }
        std::shared_ptr<CachedData> record;
        DataCache::GetJSONArray(key, record);
        if (!record) return "unreadable record " + key + ": " + Prefs::GetString(key);
        JSONArrayPtr data = record->GetJSONArray();
        if (data == nullptr || data->Count() != 1) return "torn data in " + key;
        JSONObjectPtr value = data[0].AsObject();
        const int64_t i = JSONNode::ToLong(value["i"]);
        if (i % kRecords != r || JSONNode::ToLong(value["check"]) != Check(i) ||
            JSONNode::ToText(value["pad"]) != Pad(i))
            return "torn value in " + key + ": " + Prefs::GetString(key);
        if (record->_lifetime != (i % 3 == 0 ? -1 : 10) * 86400000LL)
            return "torn lifetime in " + key + ": " + Prefs::GetString(key);
        if (!KeptOnLogout(i) && !listed.count(key)) return "stored but not listed for logout: " + key;
        ++recordsFound;
    }
    const std::vector<std::string>& saved = DataCache::GetSavedKeys();
    for (const auto& key : saved)
        if (!Prefs::HasKey(key)) return "key list names a value that is not stored: " + key;
    for (int p = 0; p < kPlain; ++p)
        if (Prefs::HasKey(PlainKey(p)) && std::find(saved.begin(), saved.end(), PlainKey(p)) == saved.end())
            ++orphans;
    return {};
}

}  // namespace

TEST(DataCacheCrash, AKilledWriterLeavesOnlyWholeRecords) {
    TestHost host;
    Prefs::Close();  // a child must not inherit an open connection
    Engine::LogCallbacks::SetConsoleOutput(false);
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayUs(0, 150000);
    int recordsFound = 0;
    int orphans = 0;
    for (int round = 0; round < 24; ++round) {
        const fs::path dir = host.TempDir() / ("round" + std::to_string(round));
        fs::create_directory(dir);
        const auto delay = std::chrono::microseconds(delayUs(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) +
                     " us");
        // Every other round writes over the store a killed writer left behind.
        const fs::path file =
            (round % 2 ? host.TempDir() / ("round" + std::to_string(round - 1)) : dir) / "prefs.db";
        RunKilledChild(file, delay);

        LogCapture log;
        Prefs::Open(file);
        DataCache::ResetForTests();
        EXPECT_EQ(CheckStore(recordsFound, orphans), "");
        for (const auto& [message, type] : log.Take()) ADD_FAILURE() << "logged: " << message;
        if (round % 2) {  // a store no later round writes over: a reset takes every plain value, no record
            std::vector<int> stored;
            for (int r = 0; r < kRecords; ++r)
                if (Prefs::HasKey(RecordKey(r))) stored.push_back(r);
            DataCache::DeleteDataCache();
            for (int p = 0; p < kPlain; ++p)
                EXPECT_FALSE(Prefs::HasKey(PlainKey(p))) << "left by a reset: " << PlainKey(p);
            for (int r : stored)
                EXPECT_TRUE(Prefs::HasKey(RecordKey(r))) << "lost in a reset: " << RecordKey(r);
        }
        Prefs::Close();
        for (auto& e : fs::directory_iterator(file.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << "store moved aside";
    }
    EXPECT_GT(recordsFound, 0) << "no writer got as far as a stored record";
    EXPECT_EQ(orphans, 0) << "plain values stored without their place in the key list";
    Engine::LogCallbacks::SetConsoleOutput(true);
}
