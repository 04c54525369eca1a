// Cost of the preference store: one Save of 1,000 changed keys (one transaction, synced to disk),
// 100,000 GetInt calls, which are served from memory, and opening a store of 10,000 keys (its
// check and the load of every row).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/TempPrefsStore.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"

namespace {

using Engine::Prefs;

using Bench::TempPrefsStore;

// Each benchmark fills a temporary store and saves it before timing, so the loop meets a populated
// store. The loops then isolate one operation each: writing changed values out, reading them back,
// or closing and reopening the file. Prefs is used through static calls, so TempPrefsStore must
// stay alive for the whole benchmark.
void BM_Save1000ChangedKeys(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    TempPrefsStore store;
    const auto keys = Bench::Keys("pref.key.", 1000);
    for (const auto& k : keys) Prefs::SetInt(k, 0);
    Prefs::Save();
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // The stored values start at 0 and round at 1, so each pass gives all the keys a value
        // they did not have; setting them is not timed.
        for (const auto& k : keys) Prefs::SetInt(k, round);
        state.ResumeTiming();
        if (!Prefs::Save()) state.SkipWithError("save failed");
    }
    // A rate is divided by the measured time: 20 saves in 0.5 s give 40,000 keys per second.
    state.counters["keys_per_s"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Save1000ChangedKeys)->Unit(benchmark::kMillisecond);

void BM_100000GetIntCalls(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    TempPrefsStore store;
    const auto keys = Bench::Keys("pref.key.", 1000);
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int32_t>(i));
    Prefs::Save();
    for (auto _ : state) {
        int64_t sum = 0;
        // The index wraps round the 1,000 keys, so call 1,234 reads key 234 and each key is read
        // 100 times per iteration.
        for (int i = 0; i < 100000; ++i) sum += Prefs::GetInt(keys[static_cast<size_t>(i) % keys.size()], -1);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["calls_per_s"] =
        benchmark::Counter(100000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_100000GetIntCalls)->Unit(benchmark::kMillisecond);

void BM_OpenAStoreOf10000Keys(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    TempPrefsStore store;
    const auto keys = Bench::Keys("pref.key.", 10000);
    for (size_t i = 0; i < keys.size(); ++i)
        Prefs::SetString(keys[i], "value " + std::to_string(i) + " of some ordinary length");
    Prefs::Save();
    // Taken as a copy while the store is open, for use after Close.
    const std::filesystem::path file = Prefs::path();
    for (auto _ : state) {
        Prefs::Close();
        Prefs::Open(file);
        // Probing the last key written turns a failed load into an error instead of a very fast
        // result.
        if (!Prefs::HasKey(keys.back())) state.SkipWithError("the store did not load");
    }
}
BENCHMARK(BM_OpenAStoreOf10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
