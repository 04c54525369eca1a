// Delegates and events: the cost of binding a free and a member function, copying a bound
// delegate, subscribing and removing a handler, and invoking an event of 1 and 16 handlers.
// Reports allocations per operation beside the time and the delegate's size.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "platform/core/Delegate.h"

namespace {

int sink = 0;
void FreeHandler(int v) {
    sink += v;
}

struct Listener {
    int total = 0;
    void OnValue(int v) { total += v; }
};

template <class F>
void Measure(benchmark::State& state, F&& body) {
    const size_t before = BenchAlloc::Count();
    for (auto _ : state) body();
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(BenchAlloc::Count() - before),
                                                     benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(sizeof(Platform::Delegate<void(int)>));
}

void BM_BindFree(benchmark::State& state) {
    Measure(state, [] {
        Platform::Delegate<void(int)> d(&FreeHandler);
        benchmark::DoNotOptimize(d);
    });
}
BENCHMARK(BM_BindFree);

void BM_BindMember(benchmark::State& state) {
    Listener listener;
    Measure(state, [&] {
        Platform::Delegate<void(int)> d(&listener, &Listener::OnValue);
        benchmark::DoNotOptimize(d);
    });
}
BENCHMARK(BM_BindMember);

void BM_CopyMember(benchmark::State& state) {
    Listener listener;
    const Platform::Delegate<void(int)> bound(&listener, &Listener::OnValue);
    Measure(state, [&] {
        Platform::Delegate<void(int)> copy = bound;
        benchmark::DoNotOptimize(copy);
    });
}
BENCHMARK(BM_CopyMember);

// One subscribe and one removal of a member handler on an event that holds `range(0)` others.
void BM_SubscribeAndRemove(benchmark::State& state) {
    std::vector<Listener> others(static_cast<size_t>(state.range(0)));
    Platform::Event<int> event;
    for (auto& l : others) event += Platform::Delegate<void(int)>(&l, &Listener::OnValue);
    Listener listener;
    Measure(state, [&] {
        event += Platform::Delegate<void(int)>(&listener, &Listener::OnValue);
        event -= Platform::Delegate<void(int)>(&listener, &Listener::OnValue);
    });
}
BENCHMARK(BM_SubscribeAndRemove)->Arg(0)->Arg(16);

void BM_Invoke(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    Platform::Event<int> event;
    for (auto& l : listeners) event += Platform::Delegate<void(int)>(&l, &Listener::OnValue);
    Measure(state, [&] { event.Invoke(1); });
    benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_Invoke)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
