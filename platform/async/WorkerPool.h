// The process's worker threads: work handed here runs off the main thread, in arrival order
// per free worker. Threads are added on demand (up to a cap) so that a worker blocked on I/O
// or waiting on another task does not starve the rest. Callable from any thread.
//
//   Platform::WorkerPool::Queue([] { Compress(file); });
#pragma once
#include <cstddef>
#include <exception>
#include <functional>

namespace Platform::WorkerPool {

// Queues work for a worker thread. An exception thrown by the work is reported to the error
// hook (stderr by default) and the worker goes on.
void Queue(std::function<void()> work);

// True on one of the pool's own threads.
bool IsWorker();

// How many threads the pool has started so far.
size_t ThreadCount();

// Where errors thrown by queued work are reported.
void SetErrorHook(std::function<void(std::exception_ptr)> hook);

}  // namespace Platform::WorkerPool
