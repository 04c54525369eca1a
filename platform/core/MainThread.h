// Which thread is the main one, and a queue any thread can hand work to it through.
// The engine host drains the queue once a frame; awaited tasks resume through it.
#pragma once
#include <functional>
#include <thread>

namespace Platform::MainThread {

// Marks the calling thread as the main thread (the host does this when it is created).
void SetCurrentAsMain();
bool IsMain();
std::thread::id Id();

// Queues work for the main thread; callable from any thread.
void Post(std::function<void()> work);
// Runs what was queued before the call (work queued meanwhile waits for the next drain).
// Returns how many ran. A throwing item is reported to the error hook and the rest still run.
size_t Drain();
bool HasPending();
// Drops queued work (tests, between hosts).
void Clear();
// Where errors of drained work are reported; the engine sets it to its log.
void SetErrorHook(std::function<void(std::exception_ptr)> hook);

}  // namespace Platform::MainThread
