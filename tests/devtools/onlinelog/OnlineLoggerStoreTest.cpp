// What the online logger's lines cost the store: a frame's lines rewrite the session record in
// memory and the file is written once, after the frame; a run killed with SIGKILL (a child
// process) keeps the lines of every frame but its last.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backend/device/PelnorerChecker.h"
#include "devtools/onlinelog/OnlineLogger.h"
#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "foundation/json/JSON.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;
using Pelnor::Tools::Runtime::OnlineLogger;

// Logs its lines, "frame <f> line <i>", in the next frame's update.
class Talker : public Engine::Behaviour {
public:
    int32_t lines = 0;
    int32_t frame = 0;

protected:
    void Update() override {
        for (int32_t i = 0; i < lines; ++i)
            Engine::Debug::Log("frame " + std::to_string(frame) + " line " + std::to_string(i));
        lines = 0;
    }
};

// Transactions written to the file so far: the change counter of the store's header.
uint32_t WritesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[28] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return (uint32_t{header[24]} << 24) | (uint32_t{header[25]} << 16) | (uint32_t{header[26]} << 8) |
           header[27];
}

// The lines of the logger's session records in the file, read as another process would.
std::vector<std::string> StoredLines(const fs::path& file) {
    std::vector<std::string> lines;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return lines;
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key LIKE 'OnlineLogger_CachedLogs_%'", -1, &select,
                       nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        JSONNodePtr record = JSONNode::Parse(text);
        JSONNodePtr logs = record["data"][0]["logs"];
        for (JSONNodePtr line : logs.Children()) lines.push_back(JSONNode::ToText(JSONNodePtr(line["log"])));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return lines;
}

// A staff run with its logger and a talker, the first frames done.
struct StaffRun {
    TestHost host;
    Talker* talker = nullptr;
    explicit StaffRun(const fs::path& store) {
        Engine::LogCallbacks::SetConsoleOutput(false);
        Engine::Prefs::SetPath(store);
        PelnorerChecker::SetAnswerForTests(true);
        OnlineLogger::InstantiateOnGameStart();
        talker = &host.Spawn("talker").AddComponent<Talker>();
        host.RunFrames(2);
    }
    ~StaffRun() { Engine::LogCallbacks::SetConsoleOutput(true); }
    void Frame(int32_t frame, int32_t lines) {
        talker->frame = frame;
        talker->lines = lines;
        host.RunFrames(1);
    }
};

TEST(OnlineLoggerStore, AFrameOfLinesIsWrittenOnceAtItsEnd) {
    TempFolder folder;
    const fs::path store = folder.Path() / "prefs.db";
    StaffRun run(store);
    ASSERT_TRUE(Engine::Prefs::Save());
    const uint32_t before = WritesOf(store);

    run.Frame(1, 100);
    ASSERT_TRUE(Engine::Prefs::Save());  // waits for the frame's write, which left nothing behind
    EXPECT_EQ(WritesOf(store) - before, 1u) << "one write for the frame's 100 lines";
    size_t frameLines = 0;
    for (const std::string& line : StoredLines(store))
        if (line.rfind("frame 1 line ", 0) == 0) ++frameLines;
    EXPECT_EQ(frameLines, 100u);
}

TEST(OnlineLoggerStore, AKilledRunKeepsTheLinesOfEveryFrameButItsLast) {
    TempFolder folder;
    const fs::path store = folder.Path() / "prefs.db";
    constexpr int32_t kFrames = 20, kLines = 5;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StaffRun run(store);
        for (int32_t f = 1; f <= kFrames; ++f) run.Frame(f, kLines);
        ::kill(::getpid(), SIGKILL);  // right after the last frame, its write perhaps under way
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended otherwise: " << status;

    std::set<std::string> stored;
    for (const std::string& line : StoredLines(store)) stored.insert(line);
    for (int32_t f = 1; f < kFrames; ++f)
        for (int32_t i = 0; i < kLines; ++i) {
            const std::string line = "frame " + std::to_string(f) + " line " + std::to_string(i);
            EXPECT_TRUE(stored.count(line)) << line;
        }
}

}  // namespace
