// The main-thread dispatcher: the cost of a per-frame pass with nothing queued (one atomic load,
// no lock, no allocation), and the throughput of 1, 4 and 8 producer threads queueing actions that
// one main thread drains. Reports allocations per empty pass and actions per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "foundation/dispatch/MainThreadExecutor.h"

namespace {

using Pelnor::Tools::Runtime::MainThreadExecutor;

// The dispatcher's per-frame pass, called as the engine calls it.
Engine::Behaviour& Dispatcher(Engine::Host& host) {
    MainThreadExecutor::initMainThread(true);
    host.Frame(1.0 / 60);  // starts it
    return *MainThreadExecutor::instance();
}

void BM_EmptyFramePass(benchmark::State& state) {
    Engine::Host host;
    Engine::Behaviour& pass = Dispatcher(host);
    const size_t before = BenchAlloc::Count();
    for (auto _ : state) pass.Update();
    state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(BenchAlloc::Count() - before),
                                                       benchmark::Counter::kAvgIterations);
    MainThreadExecutor::ResetForTests();
}
BENCHMARK(BM_EmptyFramePass);

// Each iteration: every producer queues its share while the main thread drains until all ran.
void BM_ProducersToMainThread(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    const int producers = static_cast<int>(state.range(0));
    constexpr int64_t perIteration = 200000;
    const int64_t share = perIteration / producers;
    Engine::Host host;
    Engine::Behaviour& pass = Dispatcher(host);
    int64_t ran = 0;
    for (auto _ : state) {
        const int64_t target = ran + share * producers;
        std::vector<std::thread> threads;
        threads.reserve(static_cast<size_t>(producers));
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&ran, share] {
                for (int64_t i = 0; i < share; ++i) MainThreadExecutor::ExecuteInFrame([&ran] { ++ran; });
            });
        // Passes back to back: the main thread contends for the lock as hard as it can.
        while (ran < target) pass.Update();
        for (auto& t : threads) t.join();
    }
    state.SetItemsProcessed(ran);
    MainThreadExecutor::ResetForTests();
}
BENCHMARK(BM_ProducersToMainThread)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
