/*
 * Turns each log call into one line, prints it to stderr when the console copy is on, then hands
 * it to the listeners. Threaded listeners are called at once; main-thread listeners are called
 * directly when the caller is on the main thread, otherwise the line waits in a shared queue until
 * FlushToMainThread runs. The listener lists, the queue and the console each have their own mutex,
 * and none of them is held while a listener runs.
 */
#include "engine/log/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"

namespace Engine {

namespace {
// Owns copies of both texts, because a queued line outlives the string views passed to Write.
struct Line {
    std::string message, stackTrace;
    EngineLogType type;
};

std::mutex listenersLock;
std::vector<LogCallbacks::Listener> mainListeners;
std::vector<LogCallbacks::Listener> threadedListeners;
std::mutex pendingLock;
std::vector<Line> pending;
std::atomic<bool> hasPending{false};
std::atomic<bool> console{true};
std::mutex consoleLock;
thread_local int depth = 0;  // a listener that logs may re-enter; bounded so it cannot recurse for ever

// Copying under the lock lets listeners run unlocked, so they may add, remove or log without a
// deadlock. A listener removed during delivery can still get the line in progress.
std::vector<LogCallbacks::Listener> Snapshot(const std::vector<LogCallbacks::Listener>& list) {
    std::lock_guard l(listenersLock);
    return list;
}

// A std::exception from one listener goes straight to stderr, not through the log, so it cannot
// trigger that listener again, and the rest still get the line.
void Call(const std::vector<LogCallbacks::Listener>& list, const Line& line) {
    for (const auto& listener : list) {
        try {
            listener(line.message, line.stackTrace, line.type);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "log listener failed: %s\n", e.what());
        }
    }
}

// Adding a listener equal to one already listed does nothing, so a single Remove is enough to undo
// repeated adds.
void Add(std::vector<LogCallbacks::Listener>& list, LogCallbacks::Listener listener) {
    std::lock_guard l(listenersLock);
    for (const auto& h : list)
        if (h == listener) return;
    list.push_back(std::move(listener));
}

void Remove(std::vector<LogCallbacks::Listener>& list, const LogCallbacks::Listener& listener) {
    std::lock_guard l(listenersLock);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == listener) {
            list.erase(it);
            return;
        }
    }
}
}  // namespace

std::string ToString(EngineLogType type) {
    switch (type) {
        case EngineLogType::Error:
            return "Error";
        case EngineLogType::Assert:
            return "Assert";
        case EngineLogType::Warning:
            return "Warning";
        case EngineLogType::Log:
            return "Log";
        case EngineLogType::Exception:
            return "Exception";
    }
    // A value outside the enum is shown as its number, so 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

namespace Debug {

void Write(EngineLogType type, std::string_view message, std::string_view stackTrace) {
    Line line{std::string(message), std::string(stackTrace), type};
    if (console.load(std::memory_order_relaxed)) {
        std::lock_guard l(consoleLock);
        const char* prefix = type == EngineLogType::Log       ? ""
                             : type == EngineLogType::Warning ? "warning: "
                                                              : "error: ";
        std::fprintf(stderr, "%s%s\n", prefix, line.message.c_str());
    }
    // Nested calls on this thread enter with depth 0 to 4 and reach the listeners; a sixth one
    // stops here, after its console copy.
    if (depth > 4) return;
    ++depth;
    Call(Snapshot(threadedListeners), line);
    if (Platform::MainThread::IsMain()) {
        // Lines still queued from other threads are not delivered first, so these listeners can
        // hear this line before older ones.
        Call(Snapshot(mainListeners), line);
    } else {
        std::lock_guard l(pendingLock);
        pending.push_back(std::move(line));
        hasPending.store(true, std::memory_order_release);
    }
    --depth;
}

void Log(std::string_view message) {
    Write(EngineLogType::Log, message);
}
void LogWarning(std::string_view message) {
    Write(EngineLogType::Warning, message);
}
void LogError(std::string_view message) {
    Write(EngineLogType::Error, message);
}
void LogAssertion(std::string_view message) {
    Write(EngineLogType::Assert, message);
}
void LogException(const std::exception& error) {
    Write(EngineLogType::Exception, Platform::DescribeException(error));
}
void LogException(const std::exception_ptr& error) {
    Write(EngineLogType::Exception, Platform::DescribeException(error));
}

}  // namespace Debug

void LogCallbacks::AddListener(Listener listener) {
    Add(mainListeners, std::move(listener));
}
void LogCallbacks::RemoveListener(const Listener& listener) {
    Remove(mainListeners, listener);
}
void LogCallbacks::AddThreadedListener(Listener listener) {
    Add(threadedListeners, std::move(listener));
}
void LogCallbacks::RemoveThreadedListener(const Listener& listener) {
    Remove(threadedListeners, listener);
}

void LogCallbacks::FlushToMainThread() {
    // Spares the lock when nothing is queued; a line added just after this check waits for the
    // next call.
    if (!hasPending.load(std::memory_order_acquire)) return;
    std::vector<Line> lines;
    {
        std::lock_guard l(pendingLock);
        lines.swap(pending);
        hasPending.store(false, std::memory_order_release);
    }
    auto listeners = Snapshot(mainListeners);
    for (const auto& line : lines) Call(listeners, line);
}

void LogCallbacks::ClearListeners() {
    {
        std::lock_guard l(listenersLock);
        mainListeners.clear();
        threadedListeners.clear();
    }
    // Queued lines go too, so listeners added later do not hear lines from before the clear.
    std::lock_guard l(pendingLock);
    pending.clear();
    hasPending.store(false);
}

void LogCallbacks::SetConsoleOutput(bool enabled) {
    console.store(enabled);
}

}  // namespace Engine
