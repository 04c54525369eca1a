// A child process saves 10,000 changed keys and is killed with SIGKILL before a chosen file
// operation of that save; the parent reopens the store and must find the last completed save or
// the new state, whole. The kill points come from a counting file layer under SQLite, so every
// run stops at the same place and no timing is involved.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/engine/TestHost.h"

using Engine::Prefs;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 10000;
constexpr int kNewKeys = 500;

// Counting layer: forwards to the real file system and, once armed, stops the process before
// operation number `killAt` (writes, syncs, truncations and deletions) after telling the parent.
struct Counter {
    sqlite3_vfs* real = nullptr;
    bool armed = false;
    int64_t done = 0;
    int64_t killAt = 0;
    int reportFd = -1;
} counter;

void Report(int64_t value) {
    if (write(counter.reportFd, &value, sizeof value) != sizeof value) _exit(3);
}

void BeforeOperation() {
    if (!counter.armed || ++counter.done != counter.killAt) return;
    Report(counter.done);
    for (;;) pause();  // the parent's SIGKILL ends it here
}

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the real file's state follows this struct
};
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

int FileClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int FileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int FileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    BeforeOperation();
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int FileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    BeforeOperation();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FileSync(sqlite3_file* f, int flags) {
    BeforeOperation();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int FileLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int FileUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int FileCheckLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int FileSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int FileDevice(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1 methods: no shared memory and no memory mapping, which a rollback journal needs not.
const sqlite3_io_methods countedMethods = {1,           FileClose,      FileRead,   FileWrite,  FileTruncate,
                                           FileSync,    FileSize,       FileLock,   FileUnlock, FileCheckLock,
                                           FileControl, FileSectorSize, FileDevice, nullptr,    nullptr,
                                           nullptr,     nullptr,        nullptr,    nullptr};

int VfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<CountedFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = counter.real->xOpen(counter.real, name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods ? &countedMethods : nullptr;
    return rc;
}
int VfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    BeforeOperation();
    return counter.real->xDelete(counter.real, name, syncDir);
}

sqlite3_vfs countedVfs;

void InstallCountingLayer() {
    counter.real = sqlite3_vfs_find(nullptr);
    countedVfs = *counter.real;
    countedVfs.zName = "counted";
    countedVfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + counter.real->szOsFile;
    countedVfs.xOpen = VfsOpen;
    countedVfs.xDelete = VfsDelete;
    countedVfs.pNext = nullptr;
    sqlite3_vfs_register(&countedVfs, 1);
}

std::string Key(int i) {
    return "key" + std::to_string(i);
}
std::string NewKey(int i) {
    return "new" + std::to_string(i);
}

// The last completed save: every key, its type chosen by its number.
void WriteOld() {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 3 == 0) Prefs::SetInt(Key(i), i);
        if (i % 3 == 1) Prefs::SetFloat(Key(i), static_cast<float>(i) + 0.25f);
        if (i % 3 == 2) Prefs::SetString(Key(i), "old " + std::to_string(i));
    }
}

// The new state: every key changes value (and most change type), a tenth are deleted, and
// new keys appear.
void WriteNew() {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 10 == 9) {
            Prefs::DeleteKey(Key(i));
            continue;
        }
        if (i % 3 == 2) Prefs::SetInt(Key(i), -i);
        if (i % 3 == 0) Prefs::SetFloat(Key(i), static_cast<float>(i) * 0.5f - 1.0f);
        if (i % 3 == 1) Prefs::SetString(Key(i), "new " + std::to_string(i));
    }
    for (int i = 0; i < kNewKeys; ++i) Prefs::SetInt(NewKey(i), i * 7);
}

// Empty when the open store holds exactly the old (or new) state; else the first difference.
std::string DifferenceFrom(bool newState) {
    for (int i = 0; i < kKeys; ++i) {
        std::string k = Key(i);
        bool ok;
        if (!newState) {
            ok = i % 3 == 0   ? Prefs::GetInt(k, -999999) == i
                 : i % 3 == 1 ? Prefs::GetFloat(k, -1.0f) == static_cast<float>(i) + 0.25f
                              : Prefs::GetString(k) == "old " + std::to_string(i);
        } else if (i % 10 == 9) {
            ok = !Prefs::HasKey(k);
        } else {
            ok = i % 3 == 2   ? Prefs::GetInt(k, 999999) == -i
                 : i % 3 == 0 ? Prefs::GetFloat(k, -7.0f) == static_cast<float>(i) * 0.5f - 1.0f
                              : Prefs::GetString(k) == "new " + std::to_string(i);
        }
        if (!ok) return k;
    }
    for (int i = 0; i < kNewKeys; ++i) {
        const bool ok = newState ? Prefs::GetInt(NewKey(i), -1) == i * 7 : !Prefs::HasKey(NewKey(i));
        if (!ok) return NewKey(i);
    }
    return {};
}

// In the child: the old state saved, the new one saved with the counting layer armed. Reports
// the kill point reached, or minus the operation count of a save that completed, or 0 on failure;
// then waits to be killed. Never returns.
[[noreturn]] void RunChild(const fs::path& file, int64_t killAt, int reportFd) {
    counter.reportFd = reportFd;
    counter.killAt = killAt;
    Engine::LogCallbacks::SetConsoleOutput(false);
    InstallCountingLayer();
    Prefs::Open(file);
    WriteOld();
    if (!Prefs::Save()) Report(0);
    WriteNew();
    counter.armed = true;
    const bool saved = Prefs::Save();
    counter.armed = false;
    Report(saved ? -counter.done : 0);
    for (;;) pause();
}

// Forks a child for one kill point and returns what it reported once it is dead.
int64_t RunKilledChild(const fs::path& file, int64_t killAt) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunChild(file, killAt, fds[1]);
    }
    close(fds[1]);
    int64_t reported = 0;
    pollfd p{fds[0], POLLIN, 0};
    const bool ready = poll(&p, 1, 60000) == 1;
    if (!ready || read(fds[0], &reported, sizeof reported) != sizeof reported) {
        ADD_FAILURE() << "the child reported nothing";
        reported = 0;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return reported;
}

}  // namespace

TEST(PrefsCrash, AKillDuringSaveLeavesTheOldOrTheNewStateWhole) {
    TestHost host;
    Prefs::Close();  // a child must not inherit an open connection
    Engine::LogCallbacks::SetConsoleOutput(false);

    // A save that is not interrupted tells how many file operations one takes.
    const int64_t total = -RunKilledChild(host.TempDir() / "dry.db", INT64_MAX);
    ASSERT_GT(total, 3) << "the save did not complete";

    const std::set<int64_t> killPoints = {1,         2,     total / 4, total / 2, 3 * total / 4,
                                          total - 1, total, total + 1};
    int oldSeen = 0, newSeen = 0;
    for (int64_t at : killPoints) {
        SCOPED_TRACE("killed before file operation " + std::to_string(at) + " of " + std::to_string(total));
        const fs::path dir = host.TempDir() / ("at" + std::to_string(at));
        fs::create_directory(dir);
        const fs::path file = dir / "prefs.db";
        const int64_t reported = RunKilledChild(file, at);
        ASSERT_EQ(reported, at <= total ? at : -total);

        Prefs::Open(file);
        const std::string fromOld = DifferenceFrom(false);
        const std::string fromNew = DifferenceFrom(true);
        EXPECT_TRUE(fromOld.empty() || fromNew.empty())
            << "torn store: differs from the old state at " << fromOld << " and from the new at " << fromNew;
        oldSeen += fromOld.empty();
        newSeen += fromNew.empty();
        Prefs::Close();
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << "nothing was moved aside";
        if (at == 1) {
            EXPECT_TRUE(fromOld.empty()) << "killed before it wrote anything";
        }
        if (at > total) {
            EXPECT_TRUE(fromNew.empty()) << "killed after the save completed";
        }
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
    Engine::LogCallbacks::SetConsoleOutput(true);
}
