// Waiting for a condition without blocking: the condition is polled on a worker every `frequency`
// milliseconds until it holds, the token is cancelled or the time-out passes; and a hook for the
// failures of tasks nobody awaits. When the wait ends by time-out or cancellation its poller stops
// too. Callable from any thread; awaiting on the main thread resumes there.
//
//   RESPONSE_TYPE r = co_await TasksExtensions::WaitUntil([&] { return loaded.load(); }, 50, 2000,
//                                                         "assets still loading");
//   TasksExtensions::HandleBackgroundException(SaveAsync());   // failures go to the engine log
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Pelnor::Tools::Extensions {

enum class RESPONSE_TYPE : int32_t { TIMED_OUT = 0, CANCELLED = 1, SUCCEED = 2 };
std::string ToString(RESPONSE_TYPE value);

namespace TasksExtensions {

// SUCCEED once `condition` answers true, CANCELLED when `ct` is cancelled first, TIMED_OUT after
// `timeout` ms (-1: never; `timeoutMessage`, when not empty, then goes to the engine log). The
// condition runs on a worker thread, so it must be safe to call there; a condition that throws
// fails the wait with its error. A frequency below 1 ms polls every millisecond.
Platform::Task<RESPONSE_TYPE> WaitUntil(std::function<bool()> condition, int32_t frequency = 25,
                                        int32_t timeout = -1, std::string timeoutMessage = {},
                                        Platform::CancellationToken ct = {});
// The same, waiting for `condition` to answer false.
Platform::Task<RESPONSE_TYPE> WaitWhile(std::function<bool()> condition, int32_t frequency = 25,
                                        int32_t timeout = -1, std::string timeoutMessage = {},
                                        Platform::CancellationToken ct = {});

// The result (or failure) of `runningTask` when it completes within `timeout` ms; TIMED_OUT
// otherwise, with `timeoutMessage` (when not empty) as an information line in the engine log.
// The running task is not stopped by this.
Platform::Task<RESPONSE_TYPE> TimeoutCheck(Platform::Task<RESPONSE_TYPE> runningTask, int32_t timeout,
                                           std::string timeoutMessage);

// Runs `OnError` with the failure when `task` faults (not when it succeeds or is cancelled), on the
// thread that completes it; without `OnError` the failure goes to the engine log as an error.
// A Task<T> converts to the Task<> taken here.
void HandleBackgroundException(const Platform::Task<>& task,
                               std::function<void(std::exception_ptr)> OnError = {});

}  // namespace TasksExtensions
}  // namespace Pelnor::Tools::Extensions
