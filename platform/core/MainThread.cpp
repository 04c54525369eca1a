#include "platform/core/MainThread.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Platform::MainThread {

namespace {
std::atomic<std::thread::id> mainId{std::this_thread::get_id()};
std::mutex queueLock;
std::vector<std::function<void()>> queue;
std::atomic<bool> pending{false};
std::mutex hookLock;
std::function<void(std::exception_ptr)> errorHook;

void Report(const std::exception_ptr& e) {
    std::function<void(std::exception_ptr)> hook;
    {
        std::lock_guard l(hookLock);
        hook = errorHook;
    }
    if (hook) {
        hook(e);
    } else {
        std::fprintf(stderr, "%s\n", DescribeException(e).c_str());
    }
}
}  // namespace

void SetCurrentAsMain() {
    mainId.store(std::this_thread::get_id());
}
bool IsMain() {
    return mainId.load() == std::this_thread::get_id();
}
std::thread::id Id() {
    return mainId.load();
}

void Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard l(queueLock);
    queue.push_back(std::move(work));
    pending.store(true, std::memory_order_release);
}

size_t Drain() {
    if (!pending.load(std::memory_order_acquire)) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard l(queueLock);
        batch.swap(queue);
        pending.store(false, std::memory_order_release);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            Report(std::current_exception());
        }
    }
    return batch.size();
}

bool HasPending() {
    return pending.load(std::memory_order_acquire);
}

void Clear() {
    std::lock_guard l(queueLock);
    queue.clear();
    pending.store(false, std::memory_order_release);
}

void SetErrorHook(std::function<void(std::exception_ptr)> hook) {
    std::lock_guard l(hookLock);
    errorHook = std::move(hook);
}

}  // namespace Platform::MainThread
