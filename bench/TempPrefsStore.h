// A preference store in a fresh temporary folder for a benchmark, removed afterwards, and a set
// of numbered keys to write into it.
#pragma once
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace Bench {

class TempPrefsStore {
public:
    // `reset` runs after opening and before closing (process-wide state kept over the store).
    explicit TempPrefsStore(std::function<void()> reset = {}) : resetState(std::move(reset)) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("duel-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        Engine::Prefs::Open(dir / "prefs.db");
        if (resetState) resetState();
    }
    ~TempPrefsStore() {
        Engine::Prefs::Close();
        if (resetState) resetState();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempPrefsStore(const TempPrefsStore&) = delete;
    TempPrefsStore& operator=(const TempPrefsStore&) = delete;

private:
    std::filesystem::path dir;
    std::function<void()> resetState;
};

inline std::vector<std::string> Keys(const std::string& prefix, int count) {
    std::vector<std::string> keys;
    keys.reserve(count);

    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

}  // namespace Bench
