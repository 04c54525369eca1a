// Records the engine log's lines (message and kind) while it lives, on any thread.
#pragma once
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"

class LogCapture {
public:
    using Line = std::pair<std::string, Engine::EngineLogType>;

    LogCapture()
        : listener([this](const std::string& message, const std::string&, Engine::EngineLogType type) {
              std::lock_guard l(lock);
              lines.emplace_back(message, type);
          }) {
        Engine::LogCallbacks::AddThreadedListener(listener);
    }
    ~LogCapture() { Engine::LogCallbacks::RemoveThreadedListener(listener); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Take() {
        std::lock_guard l(lock);
        return std::exchange(lines, {});
    }
    // Whether a line of that kind containing `text` was seen.
    bool Contains(const std::string& text, Engine::EngineLogType type) {
        std::lock_guard l(lock);
        for (const auto& [message, kind] : lines)
            if (kind == type && message.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex lock;
    std::vector<Line> lines;
    Engine::LogCallbacks::Listener listener;
};
