// The preference store: int, float and text values by text key, kept across runs in an SQLite file.
//
// Reads and writes work on memory and are immediate; the file changes only at Save (and at quit),
// in one transaction, so a crash leaves the last saved state or the new one, never a mix. A key
// holds one type at a time; reading it as another type gives the caller's default.
// The file is persistentDataPath()/prefs.db unless SetPath or Open names another; it is opened on
// first use. A file that cannot be read as a store is moved aside (never deleted), an error is
// logged and the store starts empty.
// One store per process; safe from any thread: one lock guards the memory, and a save writes the
// file without holding it, so other threads go on reading and changing meanwhile.
//
//   Engine::Prefs::SetInt("best", 12);
//   int32_t best = Engine::Prefs::GetInt("best", 0);
//   Engine::Prefs::Save();
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Prefs {
public:
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    // Every key held now (saved or not), in byte order.
    static std::vector<std::string> Keys();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last save in one transaction. On failure the error is logged,
    // the changes stay pending in memory and the file keeps its last saved state; returns false.
    static bool Save();
    // Save on the store's own writer thread: returns once the write before it (if any) has ended,
    // so at most one save is on its way to the file. A failure is logged and keeps the changes
    // pending, as Save; Save, the quit and Close wait for a write in progress.
    static void SaveInBackground();
    // Runs when the application quits (every host's savingAtQuit event): saves pending changes
    // of an open store.
    static void SaveAtQuit();

    // Opens the store at `path` now (closing the current one as Close does).
    static void Open(const std::filesystem::path& path);
    // Names the file the store uses from its next opening (empty: the default); closes the
    // current store as Close does.
    static void SetPath(const std::filesystem::path& path);
    // Saves pending changes and closes the file; the next use opens it again.
    static void Close();

    static bool isOpen();
    // The file in use, or the one the next use opens.
    static std::filesystem::path path();
};

}  // namespace Engine
