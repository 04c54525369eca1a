// Frame cost of the engine host: behaviours with an empty Update, and routines waiting a frame.
// Reports allocations per frame, which must be zero in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/CountingAllocator.h"
#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"

namespace {

// Both benchmarks build their host and let it run two frames before the timed loop, then take the
// allocation count, so the reported figure covers the loop's frames alone. Empty is the load
// itself in the first benchmark and only the owner that routines are started on in the second.
class Empty : public Engine::Behaviour {
public:
    void Update() override {}
};

Engine::Routine EveryFrame() {
    // Never finishes, so all 10,000 routines stay alive and the load is the same on each frame.
    for (;;) co_yield nullptr;
}

void BM_FrameOf1000Behaviours(benchmark::State& state) {
    Engine::Host host;
    for (int i = 0; i < 1000; ++i) host.Spawn("b").AddComponent<Empty>();
    host.Frame(1.0 / 60);
    host.Frame(1.0 / 60);
    // Read after the two warm-up frames, so that spawning and first-frame allocations stay out of
    // the difference; 5 allocations over 100 timed frames would report 0.05.
    size_t before = BenchAlloc::Count();
    size_t frames = 0;
    for (auto _ : state) {
        host.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_Resume10000Routines(benchmark::State& state) {
    Engine::Host host;
    auto& owner = host.Spawn("owner").AddComponent<Empty>();
    for (int i = 0; i < 10000; ++i) owner.StartRoutine(EveryFrame());
    host.Frame(1.0 / 60);
    host.Frame(1.0 / 60);
    size_t before = BenchAlloc::Count();
    size_t frames = 0;
    for (auto _ : state) {
        host.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
