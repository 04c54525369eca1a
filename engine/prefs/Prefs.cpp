#include "engine/prefs/Prefs.h"

#include <pthread.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/log/LogAfterUnlock.h"
#include "platform/core/Clock.h"

namespace Engine {

namespace {

// Stored type tags; floats are kept as their 32-bit pattern so every value (NaN included, which
// SQLite would turn into NULL as a REAL) reads back bit for bit.
enum StoredType : int { StoredInt = 0, StoredFloat = 1, StoredString = 2 };

using Value = std::variant<int32_t, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

const char* const kFileName = "prefs.db";
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

struct Store {
    // Held while the file is written (taken before `lock`, never after it): one write at a time,
    // and the file is not closed under a write. Re-entrant: a line logged at the end of a write
    // may reach a listener that saves.
    std::recursive_mutex writing;
    std::mutex lock;
    ValueMap values;
    KeySet changed;  // keys set or deleted since the last save
    bool cleared = false;
    bool opened = false;
    sqlite3* db = nullptr;  // null when opened without a usable file (changes stay in memory)
    std::filesystem::path configuredPath;
    std::filesystem::path openPath;
};

Store& TheStore() {
    // Never destroyed: pending changes must not be written from a static destructor at exit.
    static Store* store = new Store;
    return *store;
}

using LogLine = std::pair<EngineLogType, std::string>;

void WriteLine(const LogLine& line) {
    Debug::Write(line.first, line.second);
}

// Holds the store's lock; its lines are logged after the lock is released, so a log listener may
// use the store.
class Session : public LogAfterUnlock<std::mutex, LogLine> {
public:
    Session() : LogAfterUnlock(TheStore().lock, &WriteLine), store(TheStore()) {}

    void Error(std::string text) { Add({EngineLogType::Error, std::move(text)}); }
    void Warning(std::string text) { Add({EngineLogType::Warning, std::move(text)}); }

    Store& store;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

std::string Describe(sqlite3* db) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string("out of memory");
}

bool Exec(sqlite3* db, const char* sql, std::string& failure) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    failure = message ? message : Describe(db);
    sqlite3_free(message);
    return false;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Reads one row; false when the row does not hold a value of its stated type.
bool ReadRow(sqlite3_stmt* stmt, Value& out) {
    const int type = sqlite3_column_int(stmt, 1);
    const int kind = sqlite3_column_type(stmt, 2);
    if (type == StoredString && kind == SQLITE_TEXT) {
        out = ColumnText(stmt, 2);
        return true;
    }
    if (kind != SQLITE_INTEGER) return false;
    const int64_t n = sqlite3_column_int64(stmt, 2);
    if (type == StoredInt && n >= std::numeric_limits<int32_t>::min() &&
        n <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(n);
        return true;
    }
    if (type == StoredFloat && n >= 0 && n <= std::numeric_limits<uint32_t>::max()) {
        out = std::bit_cast<float>(static_cast<uint32_t>(n));
        return true;
    }
    return false;
}

void CloseDb(Store& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Opens `path` (creating an empty store when there is none) and loads every row into memory.
bool Load(Session& session, const std::filesystem::path& path, std::string& failure) {
    Store& s = session.store;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        failure = Describe(s.db);
        return false;
    }
    sqlite3_extended_result_codes(s.db, 1);
    // Another process saving at the same moment holds the file briefly.
    sqlite3_busy_timeout(s.db, 2000);
    if (!Exec(s.db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", failure)) return false;

    // The full check: the quick one does not compare the key index with the rows, so a file cut
    // by a byte can pass it while a key reads back shortened.
    Statement check(s.db, "PRAGMA integrity_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        failure = Describe(s.db);
        return false;
    }
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
        failure = verdict;
        return false;
    }
    // A new file gets its table at the first save, so a run that only reads writes nothing.
    Statement table(s.db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
    const int found = table ? sqlite3_step(table.get()) : SQLITE_ERROR;
    if (found == SQLITE_DONE) return true;
    if (found != SQLITE_ROW) {
        failure = Describe(s.db);
        return false;
    }

    Statement select(s.db, "SELECT key, type, value FROM prefs");
    if (!select) {
        failure = Describe(s.db);
        return false;
    }
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        Value value;
        if (ReadRow(select.get(), value))
            s.values.insert_or_assign(ColumnText(select.get(), 0), std::move(value));
        else
            ++skipped;
    }
    if (rc != SQLITE_DONE) {
        failure = Describe(s.db);
        s.values.clear();
        return false;
    }
    if (skipped)
        session.Warning("Prefs: ignored " + std::to_string(skipped) + " entries of unknown form in " +
                        path.string());
    return true;
}

// Renames the store file and its journal to a free ".corrupt-<ms>" name next to it.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& target, std::string& failure) {
    std::error_code ec;
    const std::string base = path.string() + ".corrupt-" + std::to_string(Platform::Clock::UtcNowMs());
    target = base;
    for (int n = 1;
         std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found; ++n)
        target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        failure = ec.message();
        return false;
    }
    // A journal left beside a fresh file would be played into it, so it goes along.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::symlink_status(companion, ec).type() == std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(companion, target.string() + suffix, ec);
        if (ec) {
            failure = "could not move " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

std::filesystem::path DefaultPath() {
    return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

void EnsureOpen(Session& session) {
    Store& s = session.store;
    if (s.opened) return;
    s.opened = true;
    s.values.clear();
    s.changed.clear();
    s.cleared = false;
    s.openPath = s.configuredPath.empty() ? DefaultPath() : s.configuredPath;
    const std::string where = s.openPath.string();

    std::string failure;
    if (Load(session, s.openPath, failure)) return;
    CloseDb(s);
    std::error_code ec;
    if (std::filesystem::symlink_status(s.openPath, ec).type() == std::filesystem::file_type::not_found) {
        session.Error("Prefs: could not create " + where + " (" + failure +
                      "); changes are kept in memory only");
        return;
    }
    std::filesystem::path aside;
    std::string moveFailure;
    if (!MoveAside(s.openPath, aside, moveFailure)) {
        session.Error("Prefs: could not read " + where + " (" + failure + ") nor move it aside (" +
                      moveFailure + "); starting empty, changes are kept in memory only");
        return;
    }
    session.Error("Prefs: could not read " + where + " (" + failure + "); moved it to " + aside.string() +
                  " and started with an empty store");
    std::string retryFailure;
    if (!Load(session, s.openPath, retryFailure)) {
        CloseDb(s);
        session.Error("Prefs: could not create " + where + " (" + retryFailure +
                      "); changes are kept in memory only");
    }
}

// The changes a save writes, taken out of the store: each changed key with its value (none for
// a deleted one), and whether the table is emptied first.
struct Changes {
    bool cleared = false;
    std::vector<std::pair<std::string, std::optional<Value>>> items;
};

Changes TakeChanges(Store& s) {
    Changes changes;
    changes.cleared = s.cleared;
    changes.items.reserve(s.changed.size());
    for (const std::string& key : s.changed) {
        auto it = s.values.find(key);
        changes.items.emplace_back(key,
                                   it == s.values.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    s.changed.clear();
    s.cleared = false;
    return changes;
}

// A write failed: its keys are pending again (their current values go at the next save).
void PutBack(Store& s, const Changes& changes) {
    if (changes.cleared) s.cleared = true;
    for (const auto& item : changes.items)
        if (!s.changed.contains(item.first)) s.changed.emplace(item.first);
}

bool WriteChanges(sqlite3* db, const Changes& changes, std::string& failure) {
    if (!Exec(db, "BEGIN IMMEDIATE", failure)) return false;
    auto fail = [&] {
        failure = Describe(db);
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
        return false;
    };
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (changes.cleared && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    Statement upsert(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)");
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return fail();
    for (const auto& [key, value] : changes.items) {
        Statement& stmt = value ? upsert : remove;
        sqlite3_reset(stmt.get());
        stmt.BindText(1, key);
        if (value) {
            const Value& v = *value;
            if (const auto* i = std::get_if<int32_t>(&v)) {
                sqlite3_bind_int(stmt.get(), 2, StoredInt);
                sqlite3_bind_int64(stmt.get(), 3, *i);
            } else if (const auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(stmt.get(), 2, StoredFloat);
                sqlite3_bind_int64(stmt.get(), 3, std::bit_cast<uint32_t>(*f));
            } else {
                sqlite3_bind_int(stmt.get(), 2, StoredString);
                stmt.BindText(3, std::get<std::string>(v));
            }
        }
        if (sqlite3_step(stmt.get()) != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

// What a save finds before it writes: nothing to write, no file to write to (said), or changes.
enum class Before { Nothing, NoFile, Changes };

Before Prepare(Session& session) {
    EnsureOpen(session);
    Store& s = session.store;
    if (!s.cleared && s.changed.empty()) return Before::Nothing;
    if (s.db) return Before::Changes;
    session.Error("Prefs: could not save: no usable file at " + s.openPath.string() +
                  " (see the earlier error)");
    return Before::NoFile;
}

// A write failed: the changes are pending again, and the store says so.
void Restore(Session& session, const Changes& changes, const std::string& failure) {
    PutBack(session.store, changes);
    session.Error("Prefs: could not save to " + session.store.openPath.string() + " (" + failure +
                  "); the changes are still pending");
}

// A save under the store's lock (closing, switching files).
bool SaveLocked(Session& session) {
    if (const Before before = Prepare(session); before != Before::Changes) return before == Before::Nothing;
    const Changes changes = TakeChanges(session.store);
    std::string failure;
    if (WriteChanges(session.store.db, changes, failure)) return true;
    Restore(session, changes, failure);
    return false;
}

// A save that writes the file without the store's lock: other threads read and change the store
// meanwhile, and what they change goes at the next save. A closed store is opened for it only when
// `openIfClosed` (closing saved what it held).
bool WriteOut(bool openIfClosed) {
    std::lock_guard writingNow(TheStore().writing);
    Changes changes;
    sqlite3* db = nullptr;
    {
        Session session;
        if (!openIfClosed && !session.store.opened) return true;
        if (const Before before = Prepare(session); before != Before::Changes)
            return before == Before::Nothing;
        changes = TakeChanges(session.store);
        db = session.store.db;
    }
    std::string failure;
    if (WriteChanges(db, changes, failure)) return true;
    Session session;
    Restore(session, changes, failure);
    return false;
}

// The thread that writes for SaveInBackground, one request at a time.
struct Writer {
    std::mutex lock;
    std::condition_variable wake;  // a request is made, or one is done
    bool asked = false;
    bool busy = false;
    bool started = false;
};

Writer& TheWriter() {
    static Writer* writer = new Writer;  // never destroyed: its thread lives until the process ends
    return *writer;
}

// A fork waits for the write in progress; the child, which has no writer thread, starts its own
// at its first background save.
void BeforeFork() {
    TheStore().writing.lock();
    TheWriter().lock.lock();
}
void AfterForkInParent() {
    TheWriter().lock.unlock();
    TheStore().writing.unlock();
}
void AfterForkInChild() {
    Writer& w = TheWriter();
    w.asked = w.busy = w.started = false;
    w.lock.unlock();
    TheStore().writing.unlock();
}

void WriterLoop(Writer& w) {
    for (;;) {
        {
            std::unique_lock wait(w.lock);
            w.wake.wait(wait, [&w] { return w.asked; });
            w.asked = false;
            w.busy = true;
        }
        WriteOut(false);
        {
            std::lock_guard done(w.lock);
            w.busy = false;
        }
        w.wake.notify_all();
    }
}

void CloseLocked(Session& session) {
    Store& s = session.store;
    if (!s.opened) return;
    SaveLocked(session);
    CloseDb(s);
    s.opened = false;
    s.values.clear();
    s.changed.clear();
    s.cleared = false;
}

void Set(std::string_view key, Value value) {
    Session session;
    EnsureOpen(session);
    Store& s = session.store;
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
    } else {
        // Compared by bits so that a NaN pattern or -0 still counts as a change.
        const bool same =
            it->second.index() == value.index() &&
            (std::holds_alternative<float>(value) ? std::bit_cast<uint32_t>(std::get<float>(value)) ==
                                                        std::bit_cast<uint32_t>(std::get<float>(it->second))
                                                  : it->second == value);
        if (same) return;
        it->second = std::move(value);
    }
    if (!s.changed.contains(key)) s.changed.emplace(key);
}

template <typename T, typename D>
T Get(std::string_view key, D defaultValue) {
    Session session;
    EnsureOpen(session);
    const ValueMap& values = session.store.values;
    auto it = values.find(key);
    if (it == values.end()) return T(defaultValue);
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(defaultValue);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Get<int32_t>(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    Session session;
    EnsureOpen(session);
    return session.store.values.contains(key);
}

std::vector<std::string> Prefs::Keys() {
    Session session;
    EnsureOpen(session);
    std::vector<std::string> keys;
    keys.reserve(session.store.values.size());
    for (const auto& [key, value] : session.store.values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Prefs::DeleteKey(std::string_view key) {
    Session session;
    EnsureOpen(session);
    Store& s = session.store;
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (!s.changed.contains(key)) s.changed.emplace(key);
}

void Prefs::DeleteAll() {
    Session session;
    EnsureOpen(session);
    Store& s = session.store;
    s.values.clear();
    s.changed.clear();
    s.cleared = true;
}

bool Prefs::Save() {
    return WriteOut(true);
}

void Prefs::SaveInBackground() {
    static const bool forkSafe = [] {
        return pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild) == 0;
    }();
    (void)forkSafe;
    Writer& w = TheWriter();
    std::unique_lock guard(w.lock);
    // The earlier write ends first: at most one save is ever on its way to the file.
    w.wake.wait(guard, [&w] { return !w.asked && !w.busy; });
    w.asked = true;
    if (!w.started) {
        w.started = true;
        std::thread(&WriterLoop, std::ref(w)).detach();
    }
    w.wake.notify_all();
}

void Prefs::SaveAtQuit() {
    WriteOut(false);
}

namespace {
const bool savesAtQuit = [] {
    RegisterHostHook([](Host& host) { host.savingAtQuit += &Prefs::SaveAtQuit; });
    return true;
}();
}  // namespace

void Prefs::Open(const std::filesystem::path& path) {
    std::lock_guard writingNow(TheStore().writing);
    Session session;
    CloseLocked(session);
    session.store.configuredPath = path;
    EnsureOpen(session);
}

void Prefs::SetPath(const std::filesystem::path& path) {
    std::lock_guard writingNow(TheStore().writing);
    Session session;
    CloseLocked(session);
    session.store.configuredPath = path;
}

void Prefs::Close() {
    std::lock_guard writingNow(TheStore().writing);
    Session session;
    CloseLocked(session);
}

bool Prefs::isOpen() {
    Session session;
    return session.store.opened;
}

std::filesystem::path Prefs::path() {
    Session session;
    const Store& s = session.store;
    if (s.opened) return s.openPath;
    return s.configuredPath.empty() ? DefaultPath() : s.configuredPath;
}

}  // namespace Engine
