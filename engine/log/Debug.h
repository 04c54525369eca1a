// The engine log: lines go to stderr and to two listener lists. Listeners added with
// AddListener hear lines on the main thread (a line logged on another thread reaches them at the
// next frame); threaded listeners hear every line at once, on the thread that logged it.
// Logging is safe from any thread.
//
//   Engine::Debug::Log("loaded");
//   Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(this, &Console::OnLog));
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"

namespace Engine {

enum class EngineLogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
std::string ToString(EngineLogType type);

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAssertion(std::string_view message);
void LogException(const std::exception& error);
void LogException(const std::exception_ptr& error);
// Writes a line of the given kind with an explicit stack trace text.
void Write(EngineLogType type, std::string_view message, std::string_view stackTrace = {});
}  // namespace Debug

class LogCallbacks {
public:
    using Listener = Platform::Delegate<void(const std::string& message, const std::string& stackTrace,
                                             EngineLogType type)>;
    static void AddListener(Listener listener);
    static void RemoveListener(const Listener& listener);
    static void AddThreadedListener(Listener listener);
    static void RemoveThreadedListener(const Listener& listener);
    // Delivers lines logged off the main thread to the main-thread listeners (the host calls it
    // once a frame).
    static void FlushToMainThread();
    static void ClearListeners();
    // Turns the copy to stderr on or off (benchmarks and noisy tests).
    static void SetConsoleOutput(bool enabled);
};

}  // namespace Engine
