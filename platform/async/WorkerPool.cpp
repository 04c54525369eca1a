/*
 * Runs queued functions on threads that one process-wide pool starts as needed. A caller appends
 * work under the pool's lock and then either starts a thread or wakes one; each thread loops,
 * taking work from the front and running it with the lock released. An exception goes to the hook,
 * or to stderr when none is set, and the loop continues.
 */
#include "platform/async/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Platform::WorkerPool {

namespace {

thread_local bool onWorker = false;

class Pool {
public:
    // hardware_concurrency may return 0, hence the inner max. Eight cores give 32 threads, two
    // give the floor of 16.
    Pool() : cap(std::max<size_t>(16, 4 * std::max(1u, std::thread::hardware_concurrency()))) {}

    ~Pool() {
        {
            std::lock_guard l(lock);
            // Set under the lock so that a worker cannot test the condition, miss the notify and
            // sleep through the join.
            stopping = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
        // Work never started is dropped here, off the lock: its captures may queue more work.
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard l(lock);
            dropped.swap(queue);
        }
    }

    void Queue(std::function<void()> work) {
        std::lock_guard l(lock);
        if (stopping) return;
        queue.push_back(std::move(work));
        // A new thread only when every existing one is busy, so idle threads are reused.
        if (idle < queue.size() && threads.size() < cap) {
            // idle also counts workers notified but not yet awake, hence the comparison with the
            // queue's length: one idle worker and two queued items start another thread.
            threads.emplace_back([this] { Run(); });
        } else {
            wake.notify_one();
        }
    }

    size_t Count() {
        std::lock_guard l(lock);
        return threads.size();
    }

    void SetHook(std::function<void(std::exception_ptr)> h) {
        std::lock_guard l(lock);
        hook = std::move(h);
    }

private:
    void Run() {
        onWorker = true;
        std::unique_lock l(lock);
        for (;;) {
            ++idle;
            wake.wait(l, [this] { return stopping || !queue.empty(); });
            --idle;
            if (stopping) return;
            auto work = std::move(queue.front());
            queue.pop_front();
            // Work may itself call Queue, which takes this non-recursive mutex.
            l.unlock();
            try {
                work();
            } catch (...) {
                Report(std::current_exception());
            }
            work = nullptr;  // its captures die off the lock
            l.lock();
        }
    }

    void Report(const std::exception_ptr& e) {
        std::function<void(std::exception_ptr)> h;
        {
            std::lock_guard l(lock);
            // Copied so the hook runs off the lock and may queue work or replace itself.
            h = hook;
        }
        if (h) {
            h(e);
        } else {
            std::fprintf(stderr, "%s\n", DescribeException(e).c_str());
        }
    }

    const size_t cap;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> threads;
    size_t idle = 0;
    bool stopping = false;
    std::function<void(std::exception_ptr)> hook;
};

Pool& Instance() {
    static Pool pool;
    return pool;
}

}  // namespace

void Queue(std::function<void()> work) {
    if (work) Instance().Queue(std::move(work));
}
bool IsWorker() {
    return onWorker;
}
size_t ThreadCount() {
    return Instance().Count();
}
void SetErrorHook(std::function<void(std::exception_ptr)> hook) {
    Instance().SetHook(std::move(hook));
}

}  // namespace Platform::WorkerPool
