// SendEvent with 5 parameters to one ready provider, against the least work any hub must do: the
// caller's map copied once for the provider. Both loops make the caller's map the same way; the
// ratio of their times and the allocations per event are printed at the end. The counters are
// warm (the same event name every time) and the analytics information lines are off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "analytics/hub/AnalyticsCenter.h"
#include "bench/CountingAllocator.h"
#include "bench/TempPrefsStore.h"
#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"

namespace {

using namespace Pelnor::Services::ExternalServices::Analytics;
using Platform::Value;

// A ready provider that only looks at what it is handed.
class CountingProvider : public IAnalyticsProvider {
public:
    bool IsReady() const override { return true; }
    std::string Name() const override { return "Bench"; }
    void Init(AnalyticsConfigTemplate*) override {}
    void SendTransaction(const std::string&, const std::string&, int32_t, double, const std::string&,
                         const std::string&, const std::string&, const std::string&) override {}
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override {
        received += parameters.Count();
        benchmark::DoNotOptimize(key.data());
        benchmark::DoNotOptimize(value);
    }
    size_t received = 0;
};

const AnalyticsParameters& Prototype() {
    static const AnalyticsParameters five{{"skin name", Value::From("NONE")},
                                          {"attempt", Value::From(3)},
                                          {"retry", Value::From(1)},
                                          {"score", Value::From(12.5f)},
                                          {"win", Value::From(true)}};
    return five;
}

struct Figures {
    double nsPerEvent = 0;
    double allocationsPerEvent = 0;
};
Figures baseline, hubFigures;

void Report(benchmark::State& state, size_t allocations, Figures& into) {
    const double events = static_cast<double>(state.iterations());
    into.allocationsPerEvent = static_cast<double>(allocations) / events;
    state.counters["allocs_per_event"] = into.allocationsPerEvent;
    state.SetItemsProcessed(state.iterations());
}

// A host with a preference store, the information lines off, and a started hub over one
// CountingProvider whose counter for the event is warm.
struct HubSetUp {
    HubSetUp() {
        Engine::LogCallbacks::SetConsoleOutput(false);
        KernixLog::SetConsoleTagEnablerObject(Engine::Resources::CreateInstance<ConsoleTagEnablerObject>());
        hub.SetProviderFactories({[] { return std::make_unique<CountingProvider>(); }});
        hub.Init();
        for (int i = 0; i < 100; ++i) Send();
    }
    ~HubSetUp() {
        KernixLog::SetConsoleTagEnablerObject(nullptr);
        Engine::LogCallbacks::SetConsoleOutput(true);
    }
    void Send() {
        AnalyticsParameters callers = Prototype();
        hub.SendEvent("start game", providers, 1, callers);
    }
    using ConsoleTagEnablerObject = Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
    using KernixLog = Pelnor::Services::UI::ZenthicConsole::KernixLog;
    Engine::Host host;
    Bench::TempPrefsStore store;
    AnalyticsCenter hub;
    const AnalyticsCenter::Providers providers{"Bench"};
};

void BaselineEvent(CountingProvider& provider) {
    const AnalyticsParameters& callers = Prototype();
    AnalyticsParameters copy = callers;
    provider.SendEvent("start game", 1, copy);
}

double ratio = 0;

void BM_BaselineCopyOncePerProvider(benchmark::State& state) {
    CountingProvider provider;
    const auto start = std::chrono::steady_clock::now();
    const size_t before = BenchAlloc::Count();
    for (auto _ : state) BaselineEvent(provider);
    const size_t allocations = BenchAlloc::Count() - before;
    baseline.nsPerEvent =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    Report(state, allocations, baseline);
}
BENCHMARK(BM_BaselineCopyOncePerProvider);

void BM_HubSendEventToOneReadyProvider(benchmark::State& state) {
    HubSetUp setUp;
    {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = BenchAlloc::Count();
        for (auto _ : state) setUp.Send();
        const size_t allocations = BenchAlloc::Count() - before;
        hubFigures.nsPerEvent =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
            static_cast<double>(state.iterations());
        Report(state, allocations, hubFigures);
    }
}
BENCHMARK(BM_HubSendEventToOneReadyProvider);

// The two in alternating blocks, each figure the fastest block: the ratio holds up on a busy machine.
void BM_SideBySide(benchmark::State& state) {
    HubSetUp setUp;
    CountingProvider provider;
    constexpr int block = 2000;
    double bestBaseline = 1e300, bestHub = 1e300;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i) BaselineEvent(provider);
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i) setUp.Send();
        const auto t2 = Clock::now();
        bestBaseline =
            std::min(bestBaseline, std::chrono::duration<double, std::nano>(t1 - t0).count() / block);
        bestHub = std::min(bestHub, std::chrono::duration<double, std::nano>(t2 - t1).count() / block);
    }
    ratio = bestHub / bestBaseline;
    state.counters["baseline_ns"] = bestBaseline;
    state.counters["hub_ns"] = bestHub;
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_SideBySide)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (baseline.nsPerEvent > 0 && hubFigures.nsPerEvent > 0) {
        std::printf("hub / baseline time per event: %.2f (target: within 3)\n",
                    hubFigures.nsPerEvent / baseline.nsPerEvent);
        std::printf("allocations per event: hub %.1f, baseline %.1f, the hub's own %.1f\n",
                    hubFigures.allocationsPerEvent, baseline.allocationsPerEvent,
                    hubFigures.allocationsPerEvent - baseline.allocationsPerEvent);
    }
    return 0;
}
