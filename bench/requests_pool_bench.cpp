// Cost of parking a request in the request pool while offline, at 100 and at 10,000 requests
// already parked: each park must be stored by the time it returns, so that a killed process keeps
// it. Reported as parks per second, with the slowest single park. The pool starts again from its
// stored state (unmeasured) whenever it has grown to twice its starting size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/TempPrefsStore.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "foundation/json/JSON.h"
#include "services/cache/DataCache.h"
#include "services/requests/RequestsPool.h"

namespace {

using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObject;
using Pelnor::Libs::JSON::JSONObjectPtr;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::Services::DevTools::Cache::TIME_UNIT;
using Pelnor::Services::DevTools::Request::APIRequest;
using Pelnor::Services::DevTools::Request::RequestsPool;

// A request of the size the loader parks: a route and a few hundred bytes of parameters.
std::shared_ptr<APIRequest> Request(int64_t n) {
    JSONObjectPtr params(std::make_shared<JSONObject>());
    params->Add("n", JSONNodePtr(n));
    params->Add("custom_user_data", JSONNodePtr(std::string(250, 'd')));
    return std::make_shared<APIRequest>("/custom_user_data/send", params);
}

void BM_ParkARequest(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    Engine::Host host;  // the cache keeps its memory in the host
    Bench::TempPrefsStore store;
    const auto parked = static_cast<size_t>(state.range(0));
    std::vector<std::shared_ptr<APIRequest>> stored;
    for (size_t i = 0; i < parked; ++i) stored.push_back(Request(static_cast<int64_t>(i)));
    std::optional<RequestsPool> pool;
    auto restart = [&] {
        pool.reset();
        DataCache::CacheList<APIRequest>(RequestsPool::CACHE_KEY, stored, -1, TIME_UNIT::Milliseconds, false);
        DataCache::ResetForTests();
        pool.emplace();
    };
    restart();
    if (pool->PooledRequests().size() != parked) state.SkipWithError("the stored pool did not load");
    int64_t n = static_cast<int64_t>(parked);
    double slowest = 0;
    for (auto _ : state) {
        if (pool->PooledRequests().size() >= 2 * parked) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        auto request = Request(n++);
        const auto start = std::chrono::steady_clock::now();
        pool->AddRequest(std::move(request));
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["parks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["slowest_ms"] = slowest;
    pool.reset();
    Engine::LogCallbacks::SetConsoleOutput(true);
}
// Wall time: the wait for the disk is part of what a park costs the main thread.
BENCHMARK(BM_ParkARequest)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
