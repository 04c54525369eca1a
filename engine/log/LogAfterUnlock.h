// Holds a lock and keeps the lines to log while it is held; they are written once the lock is
// released, so a log listener may call back into whatever the lock guards without a deadlock.
//
//   Engine::LogAfterUnlock<std::mutex, std::string> session(store.lock, &WriteError);
//   if (bad) session.Add("Store: the entry cannot be read");
//   // unlocked, then logged, when `session` goes out of scope
//
// Used by one thread: the one that took the lock.
#pragma once
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

template <class Mutex, class Line>
class LogAfterUnlock {
public:
    using Writer = void (*)(const Line&);

    LogAfterUnlock(Mutex& mutex, Writer writer) : guard(mutex), write(writer) {}
    ~LogAfterUnlock() {
        guard.unlock();
        for (const Line& line : lines) write(line);
    }
    LogAfterUnlock(const LogAfterUnlock&) = delete;
    LogAfterUnlock& operator=(const LogAfterUnlock&) = delete;

    void Add(Line line) { lines.push_back(std::move(line)); }
    // The lines kept so far, for helpers that take a plain list to fill.
    std::vector<Line>& Lines() { return lines; }

private:
    std::unique_lock<Mutex> guard;
    Writer write;
    std::vector<Line> lines;
};

}  // namespace Engine
