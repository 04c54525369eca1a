/*
 * Checks on which thread, and when, log listeners are called. Threaded listeners run at once on
 * the thread that logs; the others hear a main-thread line at once and a worker's line in the next
 * frame. Seen keeps each line beside the id of the thread that delivered it.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "tests/support/engine/TestHost.h"

namespace {

struct Seen {
    // Several workers may call Add at the same time. One lock covers both vectors, so the same
    // index in each belongs to the same call.
    std::mutex lock;
    std::vector<std::pair<std::string, Engine::EngineLogType>> lines;
    std::vector<std::thread::id> threads;
    void Add(const std::string& m, Engine::EngineLogType t) {
        std::lock_guard l(lock);
        lines.emplace_back(m, t);
        threads.push_back(std::this_thread::get_id());
    }
};

TEST(EngineLog, MainThreadListenersHearWorkerLinesAtTheNextFrame) {
    TestHost host;
    Seen main, threaded;
    Engine::LogCallbacks::AddListener(Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType t) { main.Add(m, t); }));
    Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType t) { threaded.Add(m, t); }));

    Engine::Debug::LogWarning("on main");
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        Engine::Debug::LogError("on worker");
    });
    // Once joined, the worker can no longer write, so worker and the vectors can be read without
    // the lock.
    t.join();

    ASSERT_EQ(threaded.lines.size(), 2u);
    EXPECT_EQ(threaded.threads[1], worker) << "threaded listeners run on the logging thread";
    // Only "on main" has arrived, as no frame has run since the worker logged.
    ASSERT_EQ(main.lines.size(), 1u);
    EXPECT_EQ(main.lines[0].second, Engine::EngineLogType::Warning);

    host.RunFrames(1);
    ASSERT_EQ(main.lines.size(), 2u);
    EXPECT_EQ(main.lines[1].first, "on worker");
    EXPECT_EQ(main.lines[1].second, Engine::EngineLogType::Error);
    EXPECT_EQ(main.threads[1], std::this_thread::get_id());
}

TEST(EngineLog, ManyThreadsLogSafely) {
    TestHost host;
    Seen threaded;
    // Keeps the test's lines off the console; output is switched on again after the last frame.
    Engine::LogCallbacks::SetConsoleOutput(false);
    Engine::LogCallbacks::AddThreadedListener(Engine::LogCallbacks::Listener(
        [&](const std::string& m, const std::string&, Engine::EngineLogType t) { threaded.Add(m, t); }));
    std::vector<std::thread> workers;
    workers.reserve(8);

    for (int i = 0; i < 8; ++i)
        workers.emplace_back([] {
            for (int n = 0; n < 200; ++n) Engine::Debug::Log("line");
        });
    for (auto& w : workers) w.join();
    host.RunFrames(1);
    Engine::LogCallbacks::SetConsoleOutput(true);
    // 8 threads with 200 lines each; a lost or doubled call would change the total.
    EXPECT_EQ(threaded.lines.size(), 1600u);
}

}  // namespace
