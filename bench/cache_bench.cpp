// Cost of the data cache: SetInt + GetInt pairs served from memory, one record stored and read
// back (on the main thread the store write and its flush happen inside the Cache call), and one
// Save after 1,000 changed values (the key list stored, then one transaction synced to disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/TempPrefsStore.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/MainThread.h"
#include "services/cache/DataCache.h"

namespace {

using Engine::Prefs;
using Pelnor::Services::DevTools::Cache::DataCache;

using Bench::TempPrefsStore;

void BM_SetIntGetInt(benchmark::State& state) {
    Engine::Host host;  // the cache keeps its memory in the host
    TempPrefsStore store;
    const auto keys = Bench::Keys("cache.key.", 1000);
    size_t i = 0;
    int32_t sum = 0;
    for (auto _ : state) {
        const std::string& key = keys[i++ % keys.size()];
        DataCache::SetInt(key, static_cast<int32_t>(i));
        sum += DataCache::GetInt(key);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetIntGetInt);

void BM_RecordCacheGetRoundTrip(benchmark::State& state) {
    Engine::Host host;  // the cache keeps its memory in the host
    TempPrefsStore store;
    using namespace Pelnor::Libs::JSON;
    int32_t i = 0;
    for (auto _ : state) {
        DataCache::CacheValue("cache.record", JSONNodePtr(++i));
        JSONNodePtr value = DataCache::GetValue("cache.record");
        benchmark::DoNotOptimize(value);
    }
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordCacheGetRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_SaveAfter1000Changes(benchmark::State& state) {
    Engine::Host host;  // the cache keeps its memory in the host
    TempPrefsStore store;
    const auto keys = Bench::Keys("cache.key.", 1000);
    for (const auto& k : keys) DataCache::SetInt(k, 0);
    DataCache::Save();
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const auto& k : keys) DataCache::SetInt(k, round);
        DataCache::SetInt("cache.new." + std::to_string(round), round);  // the key list changes too
        state.ResumeTiming();
        DataCache::Save();
    }
}
BENCHMARK(BM_SaveAfter1000Changes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
